#include "select/search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "items/file_access.h"
#include "items/header_panel.h"
#include "items/helpers.h"
#include "items/item_access.h"
#include "items/questions.h"
#include "items/walk_poll.h"
#include "packet/item_header.h"
#include "platform/error_numbers.h"
#include "select/search_criteria.h"
#include "select/text_match.h"
#include "startup/app.h"
#include "startup/err_log.h"
#include "ui/main_screen_layout.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

// The search progress: a percentage in the middle of the browser screen
// (row 9, column 41 on 25 lines), or on the text viewer's last row.
constexpr int kPctRow = 9;
constexpr int kPctCol = 41;
constexpr int kBottomTextCol = 27;
constexpr int kBottomTextWidth = 19;
constexpr int kBottomPctCol = 49;
// Longest item text the text criterion reads.
constexpr int32_t kMaxTextLength = 32767;
// The text criterion reads the text in pieces of this many bytes, below the
// packet file's buffer so that each piece comes from it.
constexpr size_t kTextPiece = 4096;
// The form's text field.
constexpr size_t kTextFieldWidth = 72;

bool Holds(uint32_t item_value, uint8_t op, uint32_t value) {
  switch (op) {
    case 1:
      return item_value < value;
    case 2:
      return item_value > value;
    case 3:
      return item_value != value;
    case 4:
      return item_value == value;
    case 5:
      return item_value <= value;
    case 6:
      return item_value >= value;
    default:
      return false;
  }
}

std::string Trim(const std::string& t) {
  const size_t first = t.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

// The item's age in whole days: hours / 24, an exact half to the even day.
uint32_t AgeInDays(App& app, int32_t stamp) {
  const int32_t hours = FindAge(app, static_cast<uint32_t>(stamp));
  int32_t days = hours / 24;
  const int32_t rest = hours % 24;
  if (rest > 12 || (rest == 12 && days % 2 != 0)) ++days;
  return static_cast<uint32_t>(days);
}

bool AddressFits(uint32_t user, uint32_t node, uint16_t want_user,
                 uint16_t want_node) {
  if (want_user > 0 && user != want_user) return false;
  return node == want_node;
}

bool ToHolds(const CurrentItem& it, const SearchCriteria& s) {
  if (it.dest_count > 0) {
    return std::any_of(it.dests.begin(), it.dests.end(), [&](uint16_t d) {
      return AddressFits(it.to_user, d, s.to_user, s.to_node);
    });
  }
  return AddressFits(it.to_user, it.to_node, s.to_user, s.to_node);
}

// The search form made ready for testing items: what would otherwise be
// worked out anew for every item of a walk (the count of set criteria,
// the trimmed texts, the text search's table).
class PreparedSearch {
 public:
  explicit PreparedSearch(const SearchCriteria& s)
      : s_(s),
        required_(CountSFlags(s)),
        subtype_(s.subtype_set != 0 ? Trim(s.subtype) : std::string()),
        needle_(s.text_set != 0 ? Trim(s.text) : std::string()),
        search_(needle_) {}
  PreparedSearch(const PreparedSearch&) = delete;
  PreparedSearch& operator=(const PreparedSearch&) = delete;

  const SearchCriteria& s() const { return s_; }
  int required() const { return required_; }
  const std::string& subtype() const { return subtype_; }
  const std::string& needle() const { return needle_; }
  const UpperSearch& search() const { return search_; }

 private:
  const SearchCriteria& s_;
  const int required_;
  const std::string subtype_;
  const std::string needle_;  // search_ looks at it
  const UpperSearch search_;
};

// Whether the item's text, in upper case, holds the form's text. The text
// is read in pieces into one buffer that keeps the last bytes of the piece
// before, so that a match across two pieces is found; nothing is copied or
// upper-cased. A text that cannot be read whole does not hold it.
bool TextHolds(App& app, const PreparedSearch& p) {
  const CurrentItem& it = app.item;
  if (it.text_length < 0 || it.text_length > kMaxTextLength) return false;
  OpenFile* f = FFile(app, app.pkt.packet_fn);
  if (f == nullptr) return false;
  const std::string& needle = p.needle();
  const UpperSearch& search = p.search();
  // The form's field holds no longer text.
  const size_t keep_max =
      needle.empty() ? 0 : std::min(needle.size() - 1, kTextFieldWidth);
  char buffer[kTextPiece + kTextFieldWidth];
  int64_t at = int64_t{it.index.position} + kHeaderSize +
               2 * int64_t{std::max<int16_t>(it.dest_count, 0)};
  size_t left = static_cast<size_t>(it.text_length);
  size_t kept = 0;
  bool found = search.In(std::string_view());
  while (left > 0) {
    const size_t take = std::min(left, kTextPiece);
    size_t got = 0;
    if (f->Get(at, buffer + kept, take, &got) != err::kNone || got < take) {
      return false;
    }
    const size_t have = kept + take;
    found = found || search.In(std::string_view(buffer, have));
    kept = std::min(keep_max, have);
    std::memmove(buffer, buffer + have - kept, kept);
    at += static_cast<int64_t>(take);
    left -= take;
  }
  return found;
}

// IsMatch with the form made ready.
int Match(App& app, int32_t item, const PreparedSearch& p) {
  if (!GetItem(app, item)) return kUnreadable;
  const SearchCriteria& s = p.s();
  const CurrentItem& it = app.item;
  const bool all = s.match_all != 0;
  int required = p.required();
  int matched = 0;
  const bool deleted = it.main_type == kBlankedType;
  if (!deleted || s.include_deleted) {
    // A criterion that holds: with match all it is counted, otherwise it
    // is enough (true). Each is tested only when it is set.
    const auto enough = [&] {
      ++matched;
      return !all;
    };
    if (deleted) {
      // A blanked item has no header worth comparing: only its age, length
      // and text are tested, and match all asks for those of them that are
      // set.
      for (const bool set :
           {s.main_op != 0, s.minor_op != 0, s.method_op != 0,
            s.subtype_set != 0, s.to_set != 0, s.from_set != 0}) {
        if (set) --required;
      }
    } else {
      if (s.main_op != 0 && Holds(it.main_type, s.main_op, s.main_value) &&
          enough()) {
        return kMatch;
      }
      if (s.minor_op != 0 && Holds(it.minor_type, s.minor_op, s.minor_value) &&
          enough()) {
        return kMatch;
      }
    }
    if (s.age_op != 0 &&
        Holds(AgeInDays(app, it.stamp), s.age_op, s.age_value) && enough()) {
      return kMatch;
    }
    if (s.length_op != 0 && it.text_length >= 0 &&
        Holds(static_cast<uint32_t>(it.text_length), s.length_op,
              s.length_value) &&
        enough()) {
      return kMatch;
    }
    if (!deleted) {
      if (s.method_op != 0 && Holds(it.method, s.method_op, s.method_value) &&
          enough()) {
        return kMatch;
      }
      if (s.subtype_set != 0 && it.subtype == p.subtype() && enough()) {
        return kMatch;
      }
      if (s.to_set != 0 && ToHolds(it, s) && enough()) return kMatch;
      if (s.from_set != 0 &&
          AddressFits(it.from_user, it.from_node, s.from_user, s.from_node) &&
          enough()) {
        return kMatch;
      }
    }
    if (s.text_set != 0 && TextHolds(app, p) && enough()) return kMatch;
  }
  return all && matched == required && required > 0 ? kMatch : kNoMatch;
}

void ShowProgress(App& app, int mode, int32_t n) {
  const std::string text = "Searching #" + std::to_string(n);
  const double fraction =
      app.pkt.item_count > 0 ? double(n) / app.pkt.item_count : 0;
  if (mode == kShowFull) {
    Message(app, 1, text);
    ShowPct(app, MidRow(app.scr, kPctRow), kPctCol, fraction);
  } else if (mode == kShowBottomLine) {
    std::string field = text;
    field.resize(kBottomTextWidth, ' ');
    const int last = app.scr.lines;
    PrintAt(app, last, kBottomTextCol, 11, 1, field);
    ShowPct(app, last, kBottomPctCol, fraction);
  }
}

void SearchError(App& app, int mode, int32_t start, const std::string& text) {
  if (mode == kShowBottomLine) RepaintBrowser(app, start);
  ErrorPause(app, text);
}

// The progress is drawn when it is due, and for the item the walk ends on,
// so the screen ends as if it had been drawn for every item.
int32_t Walk(App& app, int32_t start, int direction, int mode, bool tags_only) {
  const int32_t count = app.pkt.item_count;
  start = std::clamp(start, 1, count);
  const int32_t step = direction == kBackwards ? -1 : 1;
  WalkPoll poll(app);
  const PreparedSearch prepared(app.search);
  int32_t n = start;
  for (int32_t visited = 0; visited < count; ++visited) {
    n += step;
    if (n > count) n = 1;
    if (n < 1) n = count;
    if (poll.Next()) ShowProgress(app, mode, n);
    if (tags_only) {
      IndexRecord r;
      if (ReadIndex(app, n, &r) == err::kNone && (r.flags & kFlagTagged)) {
        ShowProgress(app, mode, n);
        return n;
      }
      continue;
    }
    const int result = Match(app, n, prepared);
    if (result == kUnreadable) {
      ShowProgress(app, mode, n);
      SearchError(app, mode, start, "Unable to read packet!");
      return kUnreadable;
    }
    if (result == kMatch) {
      ShowProgress(app, mode, n);
      SetTag(app, n, kFlagHit, TagMode::kSet);
      return n;
    }
    // Clearing a flag that is not set would change nothing.
    if (app.item.index.flags & kFlagHit) {
      SetTag(app, n, kFlagHit, TagMode::kClear);
    }
  }
  ShowProgress(app, mode, n);
  return -1;
}

}  // namespace

int IsMatch(App& app, int32_t item) {
  const PreparedSearch prepared(app.search);
  return Match(app, item, prepared);
}

int32_t DoSearch(App& app, int32_t item, int direction, int mode,
                 int tags_only) {
  if (direction != kBackwards && direction != kForwards) return -1;
  try {
    const bool tags = tags_only == kTagsOnly;
    if (!tags && CountSFlags(app.search) == 0) {
      SearchError(app, mode, item,
                  "No search criteria set - use F10 to define");
      return 0;
    }
    if (mode != kShowBottomLine) Message(app, 2, "");
    if (app.pkt.item_count <= 0) return -1;
    const int32_t hit = Walk(app, item, direction, mode, tags);
    if (hit > 0 && mode == kShowFull) ShowItem(app, hit, true);
    return hit;
  } catch (const std::bad_alloc&) {
    ErrLog(app, err::kOutOfMemory, "DoSearch");
    return -1;
  }
}

bool MarkSearchHit(App& app, int32_t item, bool tag, bool untag) {
  const bool match = IsMatch(app, item) == kMatch;
  IndexRecord r;
  const uint8_t f = ReadIndex(app, item, &r) == err::kNone ? r.flags : 0;
  if (match) {
    if (!(f & kFlagHit)) SetTag(app, item, kFlagHit, TagMode::kSet);
    if (tag && !(f & kFlagTagged))
      SetTag(app, item, kFlagTagged, TagMode::kSet);
  } else {
    if (f & kFlagHit) SetTag(app, item, kFlagHit, TagMode::kClear);
    if (untag && (f & kFlagTagged)) {
      SetTag(app, item, kFlagTagged, TagMode::kClear);
    }
  }
  return match;
}

void RepaintBrowser(App& app, int32_t item) {
  app.scr.main_on_display = false;
  ShowMain(app);
  ShowGUI(app, main_screen::kPanelRow, 1, "itemheader" + app.scr.suffix);
  ShowItem(app, item, true);
}

}  // namespace vx2
