#include "ui/questions.h"

#include "ui/app.h"
#include "ui/line_editor.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

// One end of a range: 0 when it is empty or outside 1..N.
int32_t AskItemEnd(App& app, const std::string& prompt) {
  const int32_t n = app.pkt.item_count;
  const std::string top = std::to_string(n);
  Message(app, 1, prompt + " [1-" + top + "]: ");
  const std::string typed =
      Build(app, 0, 0, static_cast<int>(top.size()), "0123456789", "", true);
  // std::stoll throws on an empty string, so this test comes first.
  if (typed.empty()) return 0;
  // Ten digits can exceed 32 bits: with N = 2000000000, a typed 9999999999 still converts here and
  // then fails the range test.
  const int64_t value = std::stoll(typed);
  return value >= 1 && value <= n ? static_cast<int32_t>(value) : 0;
}

}  // namespace

bool AskKeepingLine2(App& app, const std::string& question, bool def) {
  if (!app.set.safety) return def;
  Message(app, 1, question);
  return YesOrNo(app, true, def);
}

bool Ask(App& app, const std::string& question, bool def) {
  if (!app.set.safety) return def;
  Message(app, 2, "");
  return AskKeepingLine2(app, question, def);
}

void ErrorPause(App& app, const std::string& text, const std::string& line2) {
  Message(app, 1, "\aError: " + text);
  Message(app, 2, line2);
  Delay(app, 15, true);
}

ItemRange AskItemRange(App& app, const std::string& verb, RangeEnds ends) {
  ItemRange r;
  r.from = AskItemEnd(app, verb + "from item");
  if (r.from == 0 && ends == RangeEnds::kStopAtUnsetFrom) return r;
  r.to = AskItemEnd(app, verb + "to item");
  return r;
}

}  // namespace vx2
