#include "items/questions.h"

#include "items/line_editor.h"
#include "startup/app.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {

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

}  // namespace vx2
