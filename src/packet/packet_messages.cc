/*
 * Formats short texts for the packet screens and reports errors, laid out by whether console mode
 * is on.
 */
#include "packet/packet_messages.h"

#include "items/helpers.h"
#include "ui/app.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

constexpr double kErrorPause = 15;

}  // namespace

void PacketError(App& app, const std::string& text) {
  const std::string line = "\aError: " + text;
  if (app.scr.console_mode) {
    ConsoleLine(app, "");
    Message(app, 1, line);  // a console line here, with the tone
    ConsoleLine(app, "");
    // Leaving here skips the key prompt and the pause.
    return;
  }
  Message(app, 1, line);
  Message(app, 2, "Press any key...");
  Delay(app, kErrorPause, true);
}

std::string SizePicture(int64_t size) {
  constexpr size_t kWidth = 13;
  std::string text = Format(std::to_string(size));
  // 1,234,567 has 9 characters and gets 4 blanks; longer texts stay whole, and the test keeps the
  // unsigned subtraction from wrapping around.
  if (text.size() < kWidth) text.insert(0, kWidth - text.size(), ' ');
  return text;
}

std::string AttemptingToOpen(const std::string& net_name,
                             const std::string& file) {
  return "Attempting to open " + (net_name.empty() ? "" : net_name + " ") +
         file;
}

}  // namespace vx2
