/*
 * Answers a help request with LoTone and false, whatever the topic.
 */
#include "select/pending_views.h"

#include "ui/tones.h"

namespace vx2 {

bool OpenTopicHelp(App& app, const std::string& /*topic*/) {
  LoTone(app);
  return false;
}

}  // namespace vx2
