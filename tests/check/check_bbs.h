// The BBS the checker's tests run on: two networks with their node lists,
// clean packets, and damaged packets of every kind the recovery knows
// (junk at the start, short and long junk between items, a truncated last
// item, a tail too short for a header, a foreign blanked item), a
// compressed packet and one too small to hold an item.
#ifndef VX2_TESTS_CHECK_CHECK_BBS_H_
#define VX2_TESTS_CHECK_CHECK_BBS_H_

#include <cstdint>
#include <map>
#include <string>

#include "fixtures/bytes.h"
#include "platform/clock.h"

namespace vx2::test {

// The time of the tests' clock (TestClock's default); the items are dated
// hours to days before it.
inline int64_t CheckNowMs() { return LocalMs(2026, 12, 31, 12, 0, 0); }

// The node of the BBS in each network.
inline constexpr uint16_t kBriqHost = 1;
inline constexpr uint16_t kFennHost = 7;

struct CheckBbs {
  // Writes the BBS into dir (which exists).
  explicit CheckBbs(const std::string& dir);

  // dir + "/" + relative path.
  std::string Path(const std::string& relative) const;
  // Every packet written, by its path relative to the BBS directory.
  std::map<std::string, fixture::Bytes> packets;

  std::string dir;
};

// The damaged packets alone, by file name, for the repair tests.
std::map<std::string, fixture::Bytes> DamagedPackets();

// Checksums of every file under a directory, by relative path: name, size
// and contents, so that any change of the tree shows.
std::map<std::string, std::string> TreeSums(const std::string& dir);

}  // namespace vx2::test

#endif  // VX2_TESTS_CHECK_CHECK_BBS_H_
