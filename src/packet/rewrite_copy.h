// The copy that a rewrite makes: every item of the loaded packet that is
// not deleted, with its destinations normalised (and, with DROP_BAD_NODE,
// nonexistent nodes dropped), appended to the temporary file.
//
// Items that the rewrite leaves as they are form runs of the packet's own
// bytes. A run long enough goes over by a copy inside the kernel
// (copy_file_range), which never passes the bytes through the program;
// shorter runs, changed headers and lists, and every run on file systems
// that refuse such copies go through the program in large blocks.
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
  int error = 0;       // the error number behind the outcome
  int64_t length = 0;  // bytes of the copy
};

// Copies the items of the loaded packet (app.pkt, its index) from `packet`,
// `packet_length` bytes long, into the empty file `copy`, with the progress
// line and the keyboard polled as it goes. The first failure stops it. The
// copy is not yet flushed to the disk.
CopyResult CopyItems(App& app, PlatformFile& packet, int64_t packet_length,
                     PlatformFile& copy);

}  // namespace vx2

#endif  // VX2_PACKET_REWRITE_COPY_H_
