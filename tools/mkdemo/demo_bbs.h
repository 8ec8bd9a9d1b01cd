// The demo BBS: a complete sample BBS directory with two networks, their
// node lists and packets of every kind, for trying the viewer out.
#ifndef VX2_TOOLS_MKDEMO_DEMO_BBS_H_
#define VX2_TOOLS_MKDEMO_DEMO_BBS_H_

#include <cstdint>
#include <string>

namespace vx2::demo {

// The file that marks a directory as written by the demo builder; only
// such a directory (or an empty one) is written into.
inline constexpr const char* kMarkerFile = "VX2DEMO.ID";

// Directories below the BBS directory, as the BBS files name them.
inline constexpr const char* kDataDir = "DATA";
inline constexpr const char* kNet1Dir = "NET1";  // BRIQnet
inline constexpr const char* kNet2Dir = "NET2";  // Fennmark

// The seed of the pseudo-random parts (node names, phones, routes).
inline constexpr uint64_t kDemoSeed = 19950817;

struct DemoResult {
  bool ok = false;
  std::string error;  // why nothing (or not everything) was written
  int files = 0;      // files written
};

// Writes the demo BBS into dir, creating it. now is the current time in
// local seconds since 1970; the items' time stamps are set hours to days
// before it. The same now gives the same files.
DemoResult BuildDemoBbs(const std::string& dir, int64_t now);

}  // namespace vx2::demo

#endif  // VX2_TOOLS_MKDEMO_DEMO_BBS_H_
