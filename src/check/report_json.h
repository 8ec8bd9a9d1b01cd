// The report as one JSON document; its schema is docs/vx2check-json.md.
#ifndef VX2_CHECK_REPORT_JSON_H_
#define VX2_CHECK_REPORT_JSON_H_

#include <string>

#include "check/check_report.h"

namespace vx2::check {

// The version of the document's schema; it grows when a field changes
// meaning or goes, not when one is added.
inline constexpr int kJsonSchema = 1;

std::string JsonReport(const CheckReport& report);

}  // namespace vx2::check

#endif  // VX2_CHECK_REPORT_JSON_H_
