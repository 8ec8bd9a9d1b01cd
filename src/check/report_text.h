// The readable report: a line per packet, the details of the damaged ones
// (of every one when verbose), and a closing count.
#ifndef VX2_CHECK_REPORT_TEXT_H_
#define VX2_CHECK_REPORT_TEXT_H_

#include <string>

#include "check/check_report.h"

namespace vx2::check {

std::string TextReport(const CheckReport& report, bool verbose);

}  // namespace vx2::check

#endif  // VX2_CHECK_REPORT_TEXT_H_
