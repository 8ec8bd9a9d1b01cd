// The common error report. It logs the error (with /LOG), goes on for the
// errors that do no harm, and otherwise ends the program in order with a
// message that names the failing operation.
#include "ui/err_log.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "files/file_access.h"
#include "files/file_names.h"
#include "platform/clock.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/exit.h"
#include "ui/keyboard.h"
#include "ui/resource_file.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

constexpr char kLogName[] = "ERRLOG.VX2";
constexpr size_t kPacketNameWidth = 13;
constexpr int kLastFileClosed = 10;

// The wording of the errors that point at a fault of the program.
const char* InternalText(int error) {
  switch (error) {
    case 5:
      return "Illegal function call";
    case 6:
      return "Overflow";
    case 9:
      return "Subscript out of range";
    case 13:
      return "Type mismatch";
    case 52:
      return "Bad file name or number";
    case 54:
      return "Bad file mode";
    case 63:
      return "Bad record number";
    case 74:
      return "Rename across disks";
    case 75:
      return "Path/File access error";
    case 76:
      return "Path not found";
    default:
      return "Unexpected run-time error";
  }
}

// Restores the phase a report found when it returns or unwinds.
class PhaseScope {
 public:
  PhaseScope(ErrorReportState& state, ErrorReportState::Phase phase)
      : state_(state), saved_(state.phase) {
    state_.phase = phase;
  }
  ~PhaseScope() { state_.phase = saved_; }
  PhaseScope(const PhaseScope&) = delete;
  PhaseScope& operator=(const PhaseScope&) = delete;

 private:
  ErrorReportState& state_;
  ErrorReportState::Phase saved_;
};

// The report itself failed: give the start-up rows back and end at once.
[[noreturn]] void FailInsideReport(App& app) {
  try {
    if (!app.scr.console_mode) {
      SetMode(app, app.start.startup_rows);
      Refresh(app, true);
    }
  } catch (const std::exception&) {
    // Ending matters more than the screen.
  }
  EndProgram(0);
}

// A consistent browser screen under the report.
void RepaintBrowser(App& app) {
  ShowMain(app);
  ShowGUI(app, 6, 1, "itemheader" + app.scr.suffix);
  // The current item's header values (ShowItem) are painted over the block
  // here once the header display is part of the program.
}

std::string LogLine(App& app, int error, std::string_view operation) {
  const LocalTime t = BreakDown(app.sys.clock.NowMs());
  char when[32];
  std::snprintf(when, sizeof when, "%02d-%02d-%04d %02d:%02d:%02d ", t.month,
                t.day, t.year, t.hour, t.minute, t.second);
  std::string packet = app.pkt.file.substr(0, kPacketNameWidth);
  packet.resize(kPacketNameWidth, ' ');
  char number[16];
  std::snprintf(number, sizeof number, "%3d", error);
  std::string line = std::string(when) + packet + "Error " + number + " in " +
                     std::string(operation);
  if (!app.pkt.file.empty() && app.pkt.current > 0) {
    line += " [Item #" + std::to_string(app.pkt.current) + "]";
  }
  return line + "\n";
}

// A failing append writes nothing and never stops the report. The log is
// opened for text output, which never follows a link planted at its name.
void AppendLogLine(App& app, int error, std::string_view operation) {
  const std::string path = app.start.start_dir.empty()
                               ? std::string(kLogName)
                               : app.start.start_dir + "/" + kLogName;
  const int16_t fn = FOpen(app, "A", path);
  if (fn == 0) return;
  FFile(app, fn)->Print(LogLine(app, error, operation));
  FClose(app, fn);
}

[[noreturn]] void EndAfterError(App& app, int error, ErrorClass cls,
                                std::string_view operation) {
  {
    PhaseScope quiet(app.err_report, ErrorReportState::Phase::kQuiet);
    for (int16_t fn = 1; fn <= kLastFileClosed; ++fn) FClose(app, fn);
    if (!app.pkt.file.empty()) {
      FKill(app, Index(app.host.temp_dir, app.pkt.file));
    }
    FKill(app, app.pkt.dir + TFName(app.start.instance));
  }

  std::string text = ErrorText(error);
  if (!text.empty() && text[0] == '\a') text.erase(0, 1);
  const std::string source = "Error Source: " + std::string(operation);
  std::vector<std::string> lines = {text, source};
  if (cls == ErrorClass::kInternal) {
    lines.push_back("Please report this to the author.");
  }
  lines.push_back("");

  if (app.scr.console_mode) {
    ConsoleLine(app, "");
    ConsoleLine(app, lines[0]);
    ConsoleLine(app, "");
    for (size_t i = 1; i < lines.size(); ++i) ConsoleLine(app, lines[i]);
  } else {
    SetMode(app, app.start.startup_rows);
    int row = 1;
    for (const std::string& line : lines) PrintAt(app, row++, 1, 15, 0, line);
    app.sys.screen.Locate(row, 1);
    Refresh(app, true);
  }
  ExitProg(app, false);
}

}  // namespace

ErrorClass ClassifyError(int error) {
  switch (error) {
    case err::kOutOfMemory:
    case err::kOutOfStringSpace:
      return ErrorClass::kMemory;
    case err::kDeviceTimeout:
    case err::kDeviceFault:
    case err::kDeviceIo:
    case err::kDeviceUnavailable:
    case err::kDiskNotReady:
    case err::kDiskMedia:
      return ErrorClass::kDevice;
    case err::kDiskFull:
      return ErrorClass::kDiskFull;
    case err::kTooManyFiles:
      return ErrorClass::kTooManyFiles;
    case 11:
    case 35:
    case 53:
    case 55:
    case 58:
    case 60:
    case 62:
    case 64:
    case 65:
    case 66:
    case 70:
    case 80:
      return ErrorClass::kIgnored;
    default:
      // 0 is no error at all: nothing to end the program for.
      return error <= 0 ? ErrorClass::kIgnored : ErrorClass::kInternal;
  }
}

std::string ErrorText(int error) {
  const std::string prefix = "\aError: ";
  switch (ClassifyError(error)) {
    case ErrorClass::kIgnored:
      return std::string();
    case ErrorClass::kMemory:
      return prefix + "Insufficient memory to process!";
    case ErrorClass::kDevice:
      return prefix + "Unable to " +
             "read/write drive or device!  [Defective or not ready]";
    case ErrorClass::kDiskFull:
      return prefix + "Disk is full!" + "  ";
    case ErrorClass::kTooManyFiles:
      return prefix + "Too many files open!  [Increase FILES= in CONFIG.SYS]";
    case ErrorClass::kInternal:
      break;
  }
  return prefix + InternalText(error) + " #" + std::to_string(error);
}

void ErrLog(App& app, int error, std::string_view operation) {
  using Phase = ErrorReportState::Phase;
  ErrorReportState& state = app.err_report;
  const ErrorClass cls = ClassifyError(error);
  if (state.phase == Phase::kQuiet) return;
  if (state.phase == Phase::kReporting) {
    if (cls == ErrorClass::kIgnored) return;
    FailInsideReport(app);
  }
  PhaseScope scope(state, Phase::kReporting);
  try {
    // The screen is repainted only for a report that shows something: an
    // ignored error must not paint the browser over the view that goes on.
    if (cls != ErrorClass::kIgnored && !app.scr.console_mode) {
      RepaintBrowser(app);
    }
    if (app.start.log) {
      PhaseScope quiet(state, Phase::kQuiet);
      AppendLogLine(app, error, operation);
    }
    if (cls == ErrorClass::kIgnored) return;
    EndAfterError(app, error, cls, operation);
  } catch (const std::exception&) {
    FailInsideReport(app);
  }
}

}  // namespace vx2
