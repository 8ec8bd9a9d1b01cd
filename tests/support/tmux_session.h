// Runs a program in a real terminal (a private tmux server) for end-to-end
// tests: types keys, reads the screen back as characters and DOS colours.
#ifndef VX2_TESTS_SUPPORT_TMUX_SESSION_H_
#define VX2_TESTS_SUPPORT_TMUX_SESSION_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vx2::test {

// One screen cell as the terminal shows it: the character as UTF-8 and the
// colours translated back to DOS numbers (foreground 0..15, background
// 0..7, blink).
struct TermCell {
  std::string ch = " ";
  int fore = 7;
  int back = 0;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  // Drawn with a colour of its own (any foreground or background colour
  // sequence), not with the terminal's default colours.
  bool coloured = false;
};

class TmuxSession {
 public:
  // Whether tmux can be used here at all.
  static bool Available();

  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Starts `command` (run by sh) in `dir` in a terminal of cols x rows with
  // the extra environment variables.
  bool Start(const std::string& command, const std::string& dir, int cols,
             int rows, const std::map<std::string, std::string>& env = {});
  // Named keys as tmux knows them ("Enter", "Up", "M-x", "C-c", "F1").
  void Keys(const std::string& keys);
  // Literal text.
  void Type(const std::string& text);
  // A bare Escape, sent on its own and followed by a pause so that it does
  // not merge with the next key into Alt+key.
  void Escape();
  // Makes the terminal window larger or smaller, as a sysop drags it.
  void Resize(int cols, int rows);

  // The screen as lines of text (UTF-8).
  std::vector<std::string> Lines();
  std::string Screen();
  // The screen as cells with colours.
  std::vector<std::vector<TermCell>> Cells();

  // Polls the screen until `pred` holds or the time-out passes.
  bool WaitFor(
      const std::function<bool(const std::string&)>& pred,
      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
  bool WaitForText(
      const std::string& text,
      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
  // Whether the program has ended, and its exit status (-1 while running).
  bool Exited();
  int ExitStatus();
  bool WaitForExit(
      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

 private:
  std::string Tmux(const std::string& args);

  std::string socket_;
  std::string status_file_;
  std::string config_file_;
  bool started_ = false;
};

// Parses the output of capture-pane -e into cells.
std::vector<std::vector<TermCell>> ParseCapture(const std::string& text,
                                                int cols);

}  // namespace vx2::test

#endif  // VX2_TESTS_SUPPORT_TMUX_SESSION_H_
