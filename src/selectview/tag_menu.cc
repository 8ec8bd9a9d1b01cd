#include "selectview/tag_menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "extractview/extract.h"
#include "items/item_access.h"
#include "itemview/header_panel.h"
#include "platform/error_numbers.h"
#include "select/search.h"
#include "select/search_criteria.h"
#include "selectview/search_form.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/main_screen_layout.h"
#include "ui/resource_file.h"
#include "ui/screen_area.h"
#include "ui/screens.h"
#include "ui/tones.h"
#include "ui/walk_poll.h"

namespace vx2 {
namespace {

// The counters inside the box: rows +3..+6, column +52, 8 cells each.
constexpr int kCounterRow = 3;
constexpr int kCounterCol = 52;
constexpr size_t kCounterWidth = 8;

constexpr char kEsc = 27;
constexpr int kF1 = 59;
constexpr int kF10 = 68;
const std::string kPressAnyKey = "Press any key...";
const std::string kNoCriteria = "No search criteria set - use F10 to define";
const std::string kNoTags = "No items are tagged!";
const std::string kUntagQuestion = "Untag all non-matching items?";

struct Range {
  int32_t start = 0;
  int32_t end = 0;
  bool Set() const { return start > 0 && end > 0; }
};

// From start to end, downwards when start is the larger, with the
// keyboard polled on the way.
template <typename Visit>
void Walk(App& app, const Range& r, Visit visit) {
  WalkRange(app, r.start, r.end, visit);
}

// A question on line 1 after clearing line 2; with SAFETY off nothing is
// shown and the default is the answer.
bool Ask(App& app, const std::string& question, bool def) {
  if (!app.set.safety) return def;
  Message(app, 2, "");
  Message(app, 1, question);
  return YesOrNo(app, true, def);
}

int32_t AskEnd(App& app, const std::string& which, const std::string& def) {
  const int32_t n = app.pkt.item_count;
  const std::string top = std::to_string(n);
  Message(app, 1, which + " at item [1-" + top + "]: ");
  const std::string typed =
      Build(app, 0, 0, static_cast<int>(top.size()), "0123456789", def, true);
  if (typed.empty()) return -1;
  const int64_t v = std::stoll(typed);
  return v > 0 && v <= n ? static_cast<int32_t>(v) : 0;
}

Range AskRange(App& app) {
  Range r;
  r.start = AskEnd(app, "Start", "1");
  if (r.start < 0) return {};  // an empty start cancels
  r.end = std::max(AskEnd(app, "End", std::to_string(app.pkt.item_count)), 0);
  if (app.set.safety) {
    Message(app, 1, "Proceed using this range?");
    if (!YesOrNo(app, true, true)) return {};
  }
  return r;
}

void Processing(App& app) {
  Message(app, 1, "Processing - Please stand by...");
  Message(app, 2, "");
}

uint8_t FlagsOf(App& app, int32_t item) {
  IndexRecord r;
  return ReadIndex(app, item, &r) == err::kNone ? r.flags : 0;
}

std::string Items(int32_t n) {
  return std::string("item") + (n == 1 ? "" : "s");
}

void Wait(App& app) { Delay(app, 15, true); }

void CountMessage(App& app, int32_t n, const std::string& verb) {
  Message(app, 1, std::to_string(n) + " " + Items(n) + verb);
  Message(app, 2, kPressAnyKey);
  Wait(app);
}

void ErrorLine(App& app, const std::string& text) {
  Message(app, 1, "\aError: " + text + "  " + kPressAnyKey);
  Wait(app);
}

void NoCriteriaError(App& app) {
  Message(app, 1, "\aError: " + kNoCriteria);
  Message(app, 2, kPressAnyKey);
  Wait(app);
}

bool AllDeleted(const App& app) {
  return app.counts.deleted + app.counts.recovery_deleted >= app.pkt.item_count;
}

void TagRange(App& app) {
  if (app.counts.tagged >= app.pkt.item_count) {
    return ErrorLine(app, "All items are already tagged!");
  }
  const Range r = AskRange(app);
  if (!r.Set()) return;
  Processing(app);
  int32_t n = 0;
  Walk(app, r, [&](int32_t i) {
    if (FlagsOf(app, i) & kFlagTagged) return;
    SetTag(app, i, kFlagTagged, TagMode::kSet);
    ++n;
  });
  if (n > 0) CountMessage(app, n, " tagged");
}

void UntagRange(App& app) {
  if (app.counts.tagged <= 0) return ErrorLine(app, kNoTags);
  const Range r = AskRange(app);
  if (!r.Set()) return;
  Processing(app);
  int32_t n = 0;
  Walk(app, r, [&](int32_t i) {
    if (!(FlagsOf(app, i) & kFlagTagged)) return;
    SetTag(app, i, kFlagTagged, TagMode::kClear);
    ++n;
  });
  if (n > 0) CountMessage(app, n, " untagged");
}

void InvertRange(App& app) {
  const Range r = AskRange(app);
  if (!r.Set()) return;
  Processing(app);
  Walk(app, r,
       [&](int32_t i) { SetTag(app, i, kFlagTagged, TagMode::kToggle); });
}

void DeleteTagged(App& app) {
  if (app.counts.tagged <= 0) return ErrorLine(app, kNoTags);
  if (AllDeleted(app)) return ErrorLine(app, "All items are already deleted!");
  const Range r = AskRange(app);
  if (!r.Set()) return;
  Processing(app);
  int32_t n = 0;
  Walk(app, r, [&](int32_t i) {
    const uint8_t f = FlagsOf(app, i);
    if (!(f & kFlagTagged) || (f & kFlagDeleted)) return;
    SetTag(app, i, kFlagDeleted, TagMode::kSet);
    ++n;
  });
  if (n > 0) CountMessage(app, n, " deleted");
}

void RestoreTagged(App& app) {
  if (app.counts.tagged <= 0) return ErrorLine(app, kNoTags);
  if (app.counts.deleted <= 0) {
    return ErrorLine(app, "There are no deleted items to recover!");
  }
  const Range r = AskRange(app);
  if (!r.Set()) return;
  Processing(app);
  int32_t n = 0;
  Walk(app, r, [&](int32_t i) {
    const uint8_t f = FlagsOf(app, i);
    if (!(f & kFlagTagged) || !(f & kFlagDeleted)) return;
    SetTag(app, i, kFlagDeleted, TagMode::kClear);
    ++n;
  });
  if (n > 0) CountMessage(app, n, " restored");
}

void TagMatching(App& app) {
  if (app.counts.tagged >= app.pkt.item_count) {
    return ErrorLine(app, "All items are already tagged!");
  }
  if (CountSFlags(app.search) == 0) return NoCriteriaError(app);
  if (app.counts.hits <= 0) {
    Message(app, 1, "No items matched the last search criteria!");
    Message(app, 2, kPressAnyKey);
    return Wait(app);
  }
  const Range r = AskRange(app);
  if (!r.Set()) return;
  const bool untag = Ask(app, kUntagQuestion, true);
  Processing(app);
  int32_t n = 0;
  Walk(app, r, [&](int32_t i) {
    const uint8_t f = FlagsOf(app, i);
    if (f & kFlagHit) {
      if (f & kFlagTagged) return;
      SetTag(app, i, kFlagTagged, TagMode::kSet);
      ++n;
    } else if (untag) {
      SetTag(app, i, kFlagTagged, TagMode::kClear);
    }
  });
  if (n > 0) CountMessage(app, n, " matched");
}

// Keeps the tags of the items that matched the last search.
void NarrowTags(App& app) {
  if (CountSFlags(app.search) == 0) return NoCriteriaError(app);
  if (app.counts.tagged <= 0) return ErrorLine(app, kNoTags);
  const Range r = AskRange(app);
  if (!r.Set()) return;
  const bool untag = Ask(app, kUntagQuestion, true);
  Processing(app);
  int32_t n = 0;
  Walk(app, r, [&](int32_t i) {
    const uint8_t f = FlagsOf(app, i);
    if (!(f & kFlagTagged)) return;
    if (f & kFlagHit) {
      ++n;
    } else if (untag) {
      SetTag(app, i, kFlagTagged, TagMode::kClear);
    }
  });
  CountMessage(app, n, " matched");
}

// The tagged items (only the search hits among them when asked) written
// to a text file; false when no item is tagged.
bool ExtractTagged(App& app) {
  if (app.counts.tagged <= 0) {
    ErrorLine(app, kNoTags);
    return false;
  }
  const bool matching =
      CountSFlags(app.search) > 0 &&
      Ask(app, "Extract only items matching defined search form?", false);
  // The box goes: the questions and the items shown belong to the browser.
  ShowGUI(app, main_screen::kPanelRow, 1, "itemheader" + app.scr.suffix);
  ShowItem(app, app.pkt.current, true);
  const int32_t n = Extract(app, ExtractRequest::Range(matching, true));
  if (n > 0) CountMessage(app, n, " extracted");
  return true;
}

void PaintCounters(App& app, int top, int left) {
  const FlagCounters& c = app.counts;
  const int32_t values[] = {c.tagged, c.hits, c.deleted, c.recovery_deleted};
  for (int k = 0; k < 4; ++k) {
    std::string text = std::to_string(values[k]);
    text.resize(kCounterWidth, ' ');
    PrintAt(app, top + kCounterRow + k, left + kCounterCol, 15, 1, text);
  }
}

void Prompt(App& app) {
  Message(app, 1,
          "Select tag function " + std::string(1, static_cast<char>(254)) +
              " ESC to exit");
  Message(app, 2, "");
}

// What the menu does after a key.
enum class After { kKeys, kBox, kLeave };

After Dispatch(App& app, const std::string& key) {
  if (key.size() == 1 && key[0] == kEsc) return After::kLeave;
  if (key == "?" || IsExt(key, kF1)) {
    if (ExtHelp(app, "TAGS")) {
      RepaintBrowser(app, app.pkt.current);
      return After::kBox;
    }
    return After::kKeys;
  }
  if (IsExt(key, kF10)) {
    SearchAndMark(app);
    return After::kBox;
  }
  const char c = key.size() == 1 ? key[0] : '\0';
  switch (c) {
    case 'T':
      TagRange(app);
      break;
    case 'U':
      UntagRange(app);
      break;
    case 'I':
      InvertRange(app);
      break;
    case 'D':
      DeleteTagged(app);
      break;
    case 'R':
      RestoreTagged(app);
      break;
    case 'M':
      TagMatching(app);
      break;
    case 'S':
      NarrowTags(app);
      break;
    case 'E':
      return ExtractTagged(app) ? After::kBox : After::kKeys;
    default:
      LoTone(app);
      break;
  }
  return After::kKeys;
}

}  // namespace

void SearchAndMark(App& app) {
  const int before = CountSFlags(app.search);
  SetSearch(app);
  RepaintBrowser(app, app.pkt.current);
  const int after = CountSFlags(app.search);
  const int32_t count = app.pkt.item_count;
  if (after > 0) {
    const bool tag = Ask(app, "Tag all matching items?", true);
    const bool untag = Ask(app, kUntagQuestion, true);
    const bool entire = Ask(app, "Search entire packet?", true);
    const Range r = entire ? Range{1, count} : AskRange(app);
    if (!r.Set()) return;
    Processing(app);
    int32_t n = 0;
    Walk(app, r, [&](int32_t i) {
      if (MarkSearchHit(app, i, tag, untag)) ++n;
    });
    Message(app, 1,
            (n == 0 ? std::string("\aNo") : std::to_string(n)) + " " +
                Items(n) + " matched search criteria");
    Message(app, 2, kPressAnyKey);
    Wait(app);
  } else if (before > 0) {
    // The form was just cleared: no item is a hit any more.
    Processing(app);
    if (count <= 0) return;
    Walk(app, Range{1, count}, [&](int32_t i) {
      if (FlagsOf(app, i) & kFlagHit) SetTag(app, i, kFlagHit, TagMode::kClear);
    });
  }
}

void TagMenu(App& app) {
  try {
    for (;;) {
      const std::string block = GetGUI(app, "tagmenu");
      if (block.size() < 2) return;
      const int width = static_cast<uint8_t>(block[0]);
      const int height = static_cast<uint8_t>(block[1]);
      // Centred, halves rounded up.
      const int top = static_cast<int>(
          std::floor((app.scr.lines - height + 1) / 2.0 + 0.5));
      const int left = static_cast<int>(std::floor((81 - width) / 2.0 + 0.5));
      SavedArea under =
          SaveArea(app, top, top + height - 1, left, left + width - 1);
      ShowGUI(app, top, left, std::string(1, '\0') + block);
      After after = After::kKeys;
      while (after == After::kKeys) {
        PaintCounters(app, top, left);
        Prompt(app);
        std::string key = GetKey(app, kKeyWaitForceClock);
        if (key.size() == 1) {
          key[0] = static_cast<char>(
              std::toupper(static_cast<unsigned char>(key[0])));
        }
        after = Dispatch(app, key);
      }
      if (after == After::kLeave) {
        ShowArea(app, under);
        return;
      }
    }
  } catch (const std::bad_alloc&) {
    ErrLog(app, err::kOutOfMemory, "TagMenu");
  }
}

}  // namespace vx2
