// The files that killed runs of the viewer or of vx2check left in the
// directories of a PATH (files/leftover_files.h): reported by a check,
// put right by --repair. A journal of a packet that the check took in is
// not among them: it belongs to that packet's report.
#ifndef VX2_CHECK_CHECK_LEFTOVERS_H_
#define VX2_CHECK_CHECK_LEFTOVERS_H_

#include "check/check_report.h"
#include "platform/file_services.h"

namespace vx2::check {

// Fills path->leftovers from the PATH's directory and its networks'
// directories; with `repair` each is put right as it is found.
void CheckLeftovers(FileServices& disk, bool repair, PathReport* path);

}  // namespace vx2::check

#endif  // VX2_CHECK_CHECK_LEFTOVERS_H_
