// The copy that a rewrite makes: every item of the loaded packet that is
// not deleted, with its destinations normalised (and, with DROP_BAD_NODE,
// nonexistent nodes dropped). The items up to the first one that changes
// stay where they are; the copy holds the new bytes from there to the end.
//
// Items that the rewrite leaves as they are form runs of the packet's own
// bytes. A run long enough goes over by a copy inside the kernel
// (copy_file_range) where the target file offers it, which never passes
// the bytes through the program; shorter runs, changed headers and lists,
// and every run into a file that refuses such copies (the packet's
// journal does, to sum the bytes as they go) go through the program in
// large blocks.
#ifndef VX2_PACKET_REWRITE_COPY_H_
#define VX2_PACKET_REWRITE_COPY_H_

#include <cstdint>

#include "platform/file_services.h"

namespace vx2 {

struct App;

enum class CopyOutcome {
  kDone,
  kDiskFull,  // error 61
  kMemory,    // errors 7 and 14
  kDamaged,   // the packet does not hold what its index says
  kError,     // any other run-time error: for the common report
};

CopyOutcome ClassifyCopyError(int error);

struct CopyResult {
  CopyOutcome outcome = CopyOutcome::kDone;
  int error = 0;         // the error number behind the outcome
  bool changed = false;  // false: the packet stays as it is, no copy made
  int64_t offset = 0;    // 0-based: where the new bytes begin in the packet
  int64_t length = 0;    // bytes of the copy
};

// Where the new bytes go, asked for once the first change is found.
class CopyTarget {
 public:
  virtual ~CopyTarget() = default;
  // The packet changes from the 0-based `offset` on, and the new bytes
  // take at most `most` bytes: *file is the empty file for them. An error
  // number.
  virtual int Open(int64_t offset, int64_t most, PlatformFile** file) = 0;
};

// Copies the items of the loaded packet (app.pkt, its index) from `packet`,
// `packet_length` bytes long, with the progress line and the keyboard
// polled as it goes; the bytes from `unscanned` on, which no pre-scan saw,
// follow the items as they are. The first failure stops it. The copy is
// not yet flushed to the disk.
CopyResult CopyItems(App& app, PlatformFile& packet, int64_t packet_length,
                     int64_t unscanned, CopyTarget& target);

}  // namespace vx2

#endif  // VX2_PACKET_REWRITE_COPY_H_
