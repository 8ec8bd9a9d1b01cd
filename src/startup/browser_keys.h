// The keys of the packet browser as DOS key text: an ordinary key is one
// character, an extended key character 0 + its scan code. Keypad digits
// arrive as digits (Num Lock on).
#ifndef VX2_STARTUP_BROWSER_KEYS_H_
#define VX2_STARTUP_BROWSER_KEYS_H_

#include <string>

#include "platform/key_source.h"

namespace vx2::browser_keys {

// Scan codes of the extended keys.
inline constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF10 = 68;
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75;
inline constexpr int kPad5 = 76, kRight = 77, kEnd = 79, kDown = 80;
inline constexpr int kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr int kCtrlLeft = 115, kCtrlRight = 116;
inline constexpr int kAltLeft = 155, kAltRight = 157;
inline constexpr int kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20;
inline constexpr int kAltU = 22, kAltI = 23, kAltO = 24, kAltP = 25;
inline constexpr int kAltOpenBracket = 26, kAltCloseBracket = 27;
inline constexpr int kAltS = 31, kAltD = 32, kAltF = 33, kAltG = 34;
inline constexpr int kAltK = 37, kAltL = 38, kAltX = 45, kAltC = 46;
inline constexpr int kAltV = 47, kAltN = 49, kAltM = 50;

// Control characters.
inline constexpr char kCtrlD = 4, kCtrlE = 5, kCtrlO = 15, kCtrlR = 18;
inline constexpr char kCtrlV = 22;
inline constexpr char kEnter = 13, kEsc = 27;

}  // namespace vx2::browser_keys

#endif  // VX2_STARTUP_BROWSER_KEYS_H_
