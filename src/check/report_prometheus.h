// The report in Prometheus's text format, for node_exporter's textfile
// collector: per packet its result, size, damage, items by type, unknown
// destinations and repair; per network its node list; per path what could
// not be read; for the run its counts, exit status, duration and time.
// Every value is a gauge (the file is one run's picture, replaced whole by
// the next), so no name ends in _total; sizes are _bytes, times _seconds.
#ifndef VX2_CHECK_REPORT_PROMETHEUS_H_
#define VX2_CHECK_REPORT_PROMETHEUS_H_

#include <string>

#include "check/check_report.h"

namespace vx2::check {

// What the report model does not hold: how long the check took and when
// it ended.
struct RunTimes {
  double duration_seconds = 0;
  double end_unix_seconds = 0;  // seconds since 1970-01-01 UTC
};

std::string PrometheusReport(const CheckReport& report, const RunTimes& times);

// A label value as the text format writes it: backslash, double quote and
// line feed escaped.
std::string PrometheusLabelValue(const std::string& value);

}  // namespace vx2::check

#endif  // VX2_CHECK_REPORT_PROMETHEUS_H_
