// The platform of a check: no terminal, no keyboard, no sound. The screen
// is the program's cell buffer only; console lines are kept so that the
// check can quote the viewer's own messages.
#ifndef VX2_CHECK_HEADLESS_H_
#define VX2_CHECK_HEADLESS_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace vx2::check {

class NoDisplay : public Display {
 public:
  bool CanShowRows(int) override { return true; }
  void Present(const CellScreen&) override {}
  void Shutdown() override {}
  void Bell() override {}
  int SizeChanges() const override { return 0; }
};

// A keyboard on which "Y" is pressed whenever the program waits for a key:
// the question whether to load a packet whose first item is invalid is
// answered yes, and a pause that a key ends is over at once. A poll that
// does not wait finds no key, so the pre-scan's looks at the keyboard
// change nothing. A wait sleeps as a keyboard without keys would, so a
// pause that keys do not end (the retries of a held file) takes its time.
class AnswerKeys : public KeySource {
 public:
  std::string Poll(int wait_ms) override;

 private:
  static constexpr int kKeyAfterMs = 2;
};

class NoSound : public Speaker {
 public:
  void Tone(int, double) override {}
  void Play(const std::vector<Note>&) override {}
};

// Keeps the console lines; a carriage return starts the line anew (the
// layer's retry counter).
class KeptConsole : public Console {
 public:
  void Write(std::string_view text) override;
  // The lines so far, the last one even when it is not ended yet.
  std::vector<std::string> Lines() const;
  // The text of the last line that holds "Error: ", from there on; "" when
  // there is none.
  std::string LastError() const;
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace vx2::check

#endif  // VX2_CHECK_HEADLESS_H_
