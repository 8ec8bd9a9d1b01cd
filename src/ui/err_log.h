// The common error report: every unexpected run-time error ends up here with
// its error number and the name of the operation it happened in.
#ifndef VX2_UI_ERR_LOG_H_
#define VX2_UI_ERR_LOG_H_

#include <string>
#include <string_view>

namespace vx2 {

struct App;

// What the report does with an error number.
enum class ErrorClass {
  kIgnored,  // the program goes on
  kMemory,   // out of memory, out of string space
  kDevice,   // device or disk not ready, faulty or failing
  kDiskFull,
  kTooManyFiles,
  kInternal,  // anything else: a fault of the program
};

ErrorClass ClassifyError(int error);
// The report's text for an error of a class that ends the program: the
// bell character, "Error: " and what went wrong.
std::string ErrorText(int error);

// Where ErrLog is in a report, so that an error raised while it reports
// one is told apart from a new report. While it appends to the log or
// closes and deletes files such errors are expected (a full disk) and pass;
// anywhere else in the report they end the program at once.
struct ErrorReportState {
  enum class Phase { kIdle, kReporting, kQuiet };
  Phase phase = Phase::kIdle;
};

// Appends a line to ERRLOG.VX2 (with /LOG), returns for the ignored class
// and ends the program in order for every other class.
void ErrLog(App& app, int error, std::string_view operation);

}  // namespace vx2

#endif  // VX2_UI_ERR_LOG_H_
