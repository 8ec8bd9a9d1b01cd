// A report written to a file that another program reads while checks run
// (node_exporter's textfile collector): the new text goes to a temporary
// file beside it, ".NAME.tmp" (a name the collector does not read), which
// is then renamed over the old file, so that a reader finds the old report
// or the new one whole, never a part.
#ifndef VX2_CHECK_REPORT_FILE_H_
#define VX2_CHECK_REPORT_FILE_H_

#include <string>

namespace vx2::check {

// "" when the file holds the text; otherwise what went wrong, in words.
// The file keeps the permission bits, owner and group it had.
std::string WriteReportFile(const std::string& path, const std::string& text);

}  // namespace vx2::check

#endif  // VX2_CHECK_REPORT_FILE_H_
