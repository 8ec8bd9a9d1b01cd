/*
 * Drives a terminal program inside a tmux server of its own and reads back what it shows. Actions
 * are tmux command lines run through the shell, and only their output comes back, so a failed
 * command looks like an empty answer. Start comes before keys are sent or the screen is read.
 * ParseCapture turns captured text into cells with DOS colours, and a status file written by the
 * pane's shell tells that the program ended.
 */
#include "support/tmux_session.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace vx2::test {
namespace {

std::string Quote(const std::string& s) {
  // A quote inside closes the string, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  out.push_back('\'');
  return out;
}

std::string Run(const std::string& cmd) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) {
    out.append(buf.data(), n);
  }
  ::pclose(p);
  return out;
}

// ANSI colour numbers to DOS colour numbers (DOS 1 is blue, 4 red).
int AnsiToDos(int ansi) {
  // The two orders swap the red and blue bits: ANSI 1 gives 4 and 3 gives 6, while 2 stays. ANSI 9
  // is 1 plus the bright bit, so 12.
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[ansi & 7] + (ansi >= 8 ? 8 : 0);
}

// Reads one UTF-8 character starting at i.
std::string Utf8Char(const std::string& s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte tells the length: 0xE2 shifted right by 4 is 14, so three bytes. substr clips a
  // character cut off at the end of the text.
  size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
  std::string out = s.substr(i, len);
  i += len;
  return out;
}

}  // namespace

std::vector<std::vector<TermCell>> ParseCapture(const std::string& text,
                                                int cols) {
  std::vector<std::vector<TermCell>> rows;
  TermCell pen;
  bool bold = false;
  bool fore_set = false, back_set = false;  // a colour of its own
  int fore_index = 7;                       // ANSI index before the bold rule
  std::vector<TermCell> row;
  auto finish_row = [&] {
    while (static_cast<int>(row.size()) < cols) {
      TermCell blank;
      // Only the background of the pen goes into the padding; a row longer than cols is kept
      // whole.
      blank.back = pen.back;
      row.push_back(blank);
    }
    rows.push_back(row);
    row.clear();
  };
  auto apply_fore = [&] {
    // Bold brightens ANSI colours 0 to 7: colour 1 is DOS 4, and 12 when bold. Starting from the
    // index each time makes 1;31 and 31;1 agree.
    pen.fore = AnsiToDos(fore_index) | ((bold && fore_index < 8) ? 8 : 0);
  };
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      finish_row();
      ++i;
      continue;
    }
    if (c == '\033' && i + 1 < text.size() && text[i + 1] == '[') {
      // The sequence runs to its first byte from @ to ~. One that ends in anything but m is
      // skipped whole.
      size_t j = i + 2;
      while (j < text.size() && !(text[j] >= '@' && text[j] <= '~')) ++j;
      if (j < text.size() && text[j] == 'm') {
        std::vector<int> ps;
        std::stringstream ss(text.substr(i + 2, j - i - 2));
        std::string part;
        while (std::getline(ss, part, ';')) {
          ps.push_back(part.empty() ? 0 : std::stoi(part));
        }
        // A bare ESC[m has no parameters and means reset.
        if (ps.empty()) ps.push_back(0);
        for (size_t k = 0; k < ps.size(); ++k) {
          const int p = ps[k];
          if (p == 0) {
            pen = TermCell{};
            bold = false;
            fore_index = 7;
            fore_set = back_set = false;
          } else if (p == 1) {
            bold = true;
          } else if (p == 22) {
            bold = false;
          } else if (p == 7) {
            pen.reverse = true;
          } else if (p == 27) {
            pen.reverse = false;
          } else if (p == 5) {
            pen.blink = true;
          } else if (p == 25) {
            pen.blink = false;
          } else if (p >= 30 && p <= 37) {
            fore_index = p - 30;
            fore_set = true;
          } else if (p >= 90 && p <= 97) {
            fore_index = p - 90 + 8;
            fore_set = true;
          } else if (p == 39) {
            fore_index = 7;
            fore_set = false;
          } else if (p >= 40 && p <= 47) {
            pen.back = AnsiToDos(p - 40) & 7;
            back_set = true;
          } else if (p >= 100 && p <= 107) {
            // Backgrounds keep 8 colours, so bright red, 101, gives the same 4 as 41.
            pen.back = AnsiToDos(p - 100) & 7;
            back_set = true;
          } else if (p == 49) {
            pen.back = 0;
            back_set = false;
          } else if ((p == 38 || p == 48) && k + 2 < ps.size() &&
                     ps[k + 1] == 5) {
            const int n = ps[k + 2];
            if (p == 38) {
              // Palette entries from 16 up have no DOS colour here and fall back to 7, or to 0 as
              // a background.
              fore_index = n < 16 ? n : 7;
              fore_set = true;
            } else {
              pen.back = n < 16 ? AnsiToDos(n) & 7 : 0;
              back_set = true;
            }
            // Steps over the 5 and the colour number, or the 5 would be read as blink.
            k += 2;
          } else if (p == 38) {
            fore_set = true;  // a colour in another form (RGB)
          } else if (p == 48) {
            back_set = true;
          }
          pen.bold = bold;
          pen.coloured = fore_set || back_set;
          apply_fore();
        }
      }
      i = j + 1;
      continue;
    }
    TermCell cell = pen;
    cell.ch = Utf8Char(text, i);
    row.push_back(cell);
  }
  if (!row.empty()) finish_row();
  return rows;
}

bool TmuxSession::Available() {
  return !Run("command -v tmux 2>/dev/null").empty();
}

TmuxSession::TmuxSession() {
  // A name of its own for each session, even for one made at the same
  // address right after another was killed.
  static std::atomic<int> made{0};
  socket_ = "vx2e2e" + std::to_string(::getpid()) + "_" +
            std::to_string(made.fetch_add(1));
  status_file_ = "/tmp/" + socket_ + ".status";
  // A file left by an earlier process with the same id would read as an exit.
  std::remove(status_file_.c_str());
  // The server reads its options before the first window opens, so the
  // program starts in a pane of the full size with the right terminal.
  config_file_ = "/tmp/" + socket_ + ".conf";
  // conf closes at the end of the constructor, so the file is complete before Start runs tmux.
  std::ofstream conf(config_file_);
  conf << "set-option -g status off\n"
          "set-option -g escape-time 10\n"
          "set-option -g default-terminal tmux-256color\n";
}

TmuxSession::~TmuxSession() {
  if (started_) Tmux("kill-server");
  std::remove(status_file_.c_str());
  std::remove(config_file_.c_str());
}

std::string TmuxSession::Tmux(const std::string& args) {
  return Run("tmux -L " + socket_ + " -f " + Quote(config_file_) + " " + args +
             " 2>/dev/null");
}

bool TmuxSession::Start(const std::string& command, const std::string& dir,
                        int cols, int rows,
                        const std::map<std::string, std::string>& env) {
  std::string envs = "LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color";
  for (const auto& [k, v] : env) envs += " " + k + "=" + Quote(v);
  // The status file records the exit code, so the test can read it after
  // the pane has closed.
  const std::string inner = "cd " + Quote(dir) + " && env " + envs + " " +
                            command + "; echo $? > " + Quote(status_file_) +
                            "; sleep 30";
  // Quoted twice because two shells unwrap it: the one popen starts, then the one tmux starts. The
  // sleep keeps the pane, and so the last screen, there for 30 seconds after the program ends.
  Tmux("new-session -d -x " + std::to_string(cols) + " -y " +
       std::to_string(rows) + " " + Quote("sh -c " + Quote(inner)));
  started_ = !Tmux("list-sessions").empty();
  return started_;
}

// Not quoted, so the shell splits several key names into arguments; Type sends its text literally
// instead.
void TmuxSession::Keys(const std::string& keys) { Tmux("send-keys " + keys); }

void TmuxSession::Type(const std::string& text) {
  Tmux("send-keys -l " + Quote(text));
}

void TmuxSession::Escape() {
  Tmux("send-keys Escape");
  // The pause keeps the next key from arriving right behind the Escape and being taken with it as
  // one sequence.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void TmuxSession::Resize(int cols, int rows) {
  Tmux("resize-window -x " + std::to_string(cols) + " -y " +
       std::to_string(rows));
}

std::string TmuxSession::Screen() { return Tmux("capture-pane -p"); }

std::vector<std::string> TmuxSession::Lines() {
  std::vector<std::string> lines;
  std::stringstream ss(Screen());
  std::string line;
  while (std::getline(ss, line)) lines.push_back(line);
  return lines;
}

std::vector<std::vector<TermCell>> TmuxSession::Cells() {
  // -e keeps the colour sequences. Rows are padded to 80 cells, whatever size Resize has set.
  return ParseCapture(Tmux("capture-pane -p -e"), 80);
}

bool TmuxSession::WaitFor(const std::function<bool(const std::string&)>& pred,
                          std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tested before the time is checked, so even a zero timeout looks at the screen once.
    if (pred(Screen())) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool TmuxSession::WaitForText(const std::string& text,
                              std::chrono::milliseconds timeout) {
  return WaitFor(
      [&](const std::string& s) { return s.find(text) != std::string::npos; },
      timeout);
}

bool TmuxSession::Exited() {
  std::ifstream in(status_file_);
  // The file appears only once the command has ended; the pane may still be open then.
  return in.good();
}

int TmuxSession::ExitStatus() {
  std::ifstream in(status_file_);
  int code = -1;
  if (in) in >> code;
  return code;
}

bool TmuxSession::WaitForExit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!Exited()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace vx2::test
