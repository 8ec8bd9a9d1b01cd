// The keys of the item text viewer: the same set on the no-text panel, at a
// full screen and at the end of the text.
#include <string>

#include "items/index_record.h"
#include "items/item_access.h"
#include "itemview/jump_item.h"
#include "itemview/text_status_line.h"
#include "itemview/text_viewer_parts.h"
#include "select/find_flagged.h"
#include "select/item_flags.h"
#include "select/search.h"
#include "select/search_criteria.h"
#include "ui/app.h"
#include "ui/pull_down.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2::text_viewer {
namespace {

// Scan codes of the extended keys.
constexpr int kF1 = 59, kLeft = 75, kRight = 77;
constexpr int kAltP = 25, kAltS = 31, kAltG = 34;
constexpr int kAltOpenBracket = 26, kAltCloseBracket = 27;
constexpr int kAltLeft = 155, kAltRight = 157;
constexpr int kCtrlLeft = 115, kCtrlRight = 116;
constexpr char kEsc = 27;

bool Extended(const std::string& key, int scan) {
  return key.size() == 2 && key[0] == '\0' &&
         static_cast<uint8_t>(key[1]) == scan;
}

bool Plain(const std::string& key, char a, char b = 0) {
  return key.size() == 1 && (key[0] == a || (b != 0 && key[0] == b));
}

bool Tagged(App& app, int32_t item) {
  IndexRecord r;
  return ReadIndex(app, item, &r) == 0 && (r.flags & kFlagTagged) != 0;
}

KeyResult Restart(int32_t item) { return {KeyResult::kRestart, item}; }
KeyResult Leave() { return {KeyResult::kLeave, 0}; }
KeyResult Wait() { return {KeyResult::kWait, 0}; }

// The item before or after, with wrap-around; a single item does not move.
KeyResult Step(App& app, int32_t item, bool forward, Where where) {
  const int32_t count = app.pkt.item_count;
  if (count <= 1) return where == Where::kPanel ? Leave() : Wait();
  if (forward) return Restart(item >= count ? 1 : item + 1);
  return Restart(item <= 1 ? count : item - 1);
}

// The next or previous tagged item: the walk over the index flags finds
// what the tags-only search finds.
KeyResult FindTagged(App& app, int32_t item, bool backwards) {
  const int32_t found = FindFlagged(app, item, kFlagTagged, backwards);
  if (found < 1) {
    PopUp(app, "notags");
    return Wait();
  }
  return Restart(found);
}

// The next or previous search hit: a search with the form, as the browser
// makes it, its progress on the bottom line.
KeyResult FindHit(App& app, int32_t item, bool backwards, Where where) {
  const int32_t found = DoSearch(app, item, backwards ? kBackwards : kForwards,
                                 kShowBottomLine, kCriteria);
  if (found > 0) return Restart(found);
  // An unreadable item was reported over the browser screen: the item is
  // read again (and the viewer fails when it cannot be).
  if (found == kUnreadable) return Restart(item);
  if (where != Where::kPanel) TextStatusLine(app);
  PopUp(app, "nosearch");
  return Wait();
}

}  // namespace

KeyResult ViewerKey(App& app, const std::string& key, int32_t item,
                    Where where) {
  if (Plain(key, kEsc)) {
    // The menus 31 "itemtext" and 32 "help"; ESC from them leaves.
    const std::string chosen = ViewEscape(app, 31, 32);
    if (Plain(chosen, kEsc)) return Leave();
    return ViewerKey(app, chosen, item, where);
  }
  if (Plain(key, ' ')) return Leave();
  if (Extended(key, kAltG)) {
    if (app.pkt.item_count <= 1) {
      LoTone(app);
      return Wait();
    }
    const int32_t n = JumpItem(app);
    return n >= 1 ? Restart(n) : Wait();
  }
  if (Plain(key, '?') || Extended(key, kF1)) {
    PopUp(app, "itemtexthelp");
    return Wait();
  }
  if (Extended(key, kAltP) || Extended(key, kAltS)) {
    bool& setting = Extended(key, kAltP) ? app.set.pause : app.set.sound;
    setting = !setting;
    if (where != Where::kPanel) TextStatusLine(app);
    return Wait();
  }
  if (Extended(key, kCtrlLeft) || Extended(key, kCtrlRight)) {
    if (CountSFlags(app.search) == 0 || app.counts.hits <= 0) {
      PopUp(app, "nosearch");
      return Wait();
    }
    return FindHit(app, item, Extended(key, kCtrlLeft), where);
  }
  const bool tag_back =
      Extended(key, kAltOpenBracket) || Extended(key, kAltLeft);
  if (tag_back || Extended(key, kAltCloseBracket) || Extended(key, kAltRight)) {
    if (app.counts.tagged <= 0) {
      PopUp(app, "notags");
      return Wait();
    }
    return FindTagged(app, item, tag_back);
  }
  if (Plain(key, 'T', 't')) {
    if (Tagged(app, item)) {
      PopUp(app, "already_tagged");
    } else {
      SetTag(app, item, kFlagTagged, TagMode::kSet);
      PopUp(app, "tagged");
    }
    return Wait();
  }
  if (Plain(key, 'U', 'u')) {
    if (!Tagged(app, item)) {
      PopUp(app, "not_tagged");
    } else {
      SetTag(app, item, kFlagTagged, TagMode::kClear);
      PopUp(app, "untagged");
    }
    return Wait();
  }
  if (Plain(key, 'R', 'r')) return Restart(item);
  if (Plain(key, '4') || Extended(key, kLeft)) {
    return Step(app, item, false, where);
  }
  if (Plain(key, '6') || Extended(key, kRight)) {
    return Step(app, item, true, where);
  }
  switch (where) {
    case Where::kPanel:
      return Leave();
    case Where::kFullScreen:
      return {KeyResult::kGoOn, 0};
    case Where::kEnd:
      return Wait();
  }
  return Wait();
}

}  // namespace vx2::text_viewer
