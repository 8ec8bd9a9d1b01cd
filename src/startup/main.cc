// The program's entry: sets up the platform, runs the program and gives the
// terminal back on every way out.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/cell_screen.h"
#include "platform/cp437.h"
#include "platform/curses_display.h"
#include "platform/posix_file_services.h"
#include "platform/process_environment.h"
#include "platform/stdout_console.h"
#include "platform/system_clock.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_restore.h"
#include "platform/terminal_speaker.h"
#include "startup/entry.h"
#include "ui/app.h"
#include "ui/exit.h"

namespace {

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

// Leaving the full screen takes its last picture away with the alternate
// screen. When that picture is only a short closing text at the top (the
// closing frame), it is written again as plain lines so that it stays in
// the scrollback above the shell's prompt.
void KeepClosingText(const vx2::CellScreen& screen, vx2::Console& console) {
  constexpr int kClosingRows = 4;
  auto blank = [&](int row) {
    return screen.RowText(row).find_first_not_of(" \0", 0, 2) ==
           std::string::npos;
  };
  for (int row = kClosingRows + 1; row <= screen.Rows(); ++row) {
    if (!blank(row)) return;
  }
  int last = kClosingRows;
  while (last > 0 && blank(last)) --last;
  for (int row = 1; row <= last; ++row) {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    console.Write(text + "\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  vx2::InstallTerminalSignalHandlers();
  vx2::CellScreen screen;
  vx2::TerminalKeys keys;
  vx2::CursesDisplay display(keys);
  vx2::SystemClock clock;
  vx2::TerminalSpeaker speaker(display, clock);
  vx2::StdoutConsole console;
  vx2::PosixFileServices files;
  vx2::ProcessEnvironment env;
  vx2::App app(vx2::Platform{screen, display, keys, clock, speaker, console,
                             files, env});
  int code = 0;
  try {
    vx2::RunProgram(app, CommandTail(argc, argv));
  } catch (const vx2::ProgramExit& e) {
    code = e.code;
  } catch (const std::exception& e) {
    display.Shutdown();
    std::fprintf(stderr, "Internal error: %s\n", e.what());
    return 1;
  } catch (...) {
    display.Shutdown();
    std::fputs("Internal error: unknown exception\n", stderr);
    return 1;
  }
  display.Shutdown();
  if (display.WasStarted()) KeepClosingText(screen, console);
  return code;
}
