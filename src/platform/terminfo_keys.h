// The key sequences that the terminfo entry of TERM names: the function
// and cursor keys and the extended names of the modified cursor keys
// (kLFT5, kRIT3, ...), each with its DOS key text.
#ifndef VX2_PLATFORM_TERMINFO_KEYS_H_
#define VX2_PLATFORM_TERMINFO_KEYS_H_

#include <vector>

#include "platform/key_decoder.h"

namespace vx2 {

// Empty when TERM is unset or has no entry.
std::vector<KeySequence> TerminfoKeySequences(int fd);

}  // namespace vx2

#endif  // VX2_PLATFORM_TERMINFO_KEYS_H_
