#include "select/search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "items/helpers.h"
#include "items/item_access.h"
#include "itemview/header_panel.h"
#include "packet/item_header.h"
#include "platform/error_numbers.h"
#include "select/search_criteria.h"
#include "select/text_match.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/main_screen_layout.h"
#include "ui/questions.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/status_display.h"
#include "ui/tones.h"
#include "ui/walk_poll.h"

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
        search_(needle_),
        header_only_(s.age_op == 0 && s.subtype_set == 0 && s.to_set == 0 &&
                     s.text_set == 0) {}
  PreparedSearch(const PreparedSearch&) = delete;
  PreparedSearch& operator=(const PreparedSearch&) = delete;

  const SearchCriteria& s() const { return s_; }
  int required() const { return required_; }
  const std::string& subtype() const { return subtype_; }
  const std::string& needle() const { return needle_; }
  const UpperSearch& search() const { return search_; }
  // Whether every set criterion is one of the header (see HeaderCriteria).
  bool header_only() const { return header_only_; }

 private:
  const SearchCriteria& s_;
  const int required_;
  const std::string subtype_;
  const std::string needle_;  // search_ looks at it
  const UpperSearch search_;
  const bool header_only_;
};

// The set criteria tested so far: decided as soon as one holds when one is
// enough, or one fails when all must hold.
class Tally {
 public:
  explicit Tally(bool all) : all_(all) {}
  // Adds a set criterion; true when that decides the item.
  bool Add(bool holds) {
    if (holds) ++matched_;
    decided_ = holds != all_;
    return decided_;
  }
  // kMatch or kNoMatch, with `required` criteria to hold when all must.
  int Result(int required) const {
    if (decided_) return all_ ? kNoMatch : kMatch;
    return all_ && matched_ == required && required > 0 ? kMatch : kNoMatch;
  }

 private:
  const bool all_;
  int matched_ = 0;
  bool decided_ = false;
};

bool LengthHolds(const SearchCriteria& s, int32_t text_length) {
  return text_length >= 0 &&
         Holds(static_cast<uint32_t>(text_length), s.length_op, s.length_value);
}

// The set criteria that the header of an item that is not blanked answers
// alone: main type, minor type, length, method and from. True when they
// decide the item.
bool HeaderCriteria(const SearchCriteria& s, const ItemHeader& h, Tally& t) {
  return (s.main_op != 0 &&
          t.Add(Holds(h.main_type, s.main_op, s.main_value))) ||
         (s.minor_op != 0 &&
          t.Add(Holds(h.minor_type, s.minor_op, s.minor_value))) ||
         (s.length_op != 0 && t.Add(LengthHolds(s, h.text_length))) ||
         (s.method_op != 0 &&
          t.Add(Holds(h.method, s.method_op, s.method_value))) ||
         (s.from_set != 0 && t.Add(AddressFits(h.from_user, h.from_node,
                                               s.from_user, s.from_node)));
}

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

// IsMatch on the current item, with the form made ready.
int Match(App& app, const PreparedSearch& p) {
  const SearchCriteria& s = p.s();
  const CurrentItem& it = app.item;
  const bool deleted = it.main_type == kBlankedType;
  if (deleted && !s.include_deleted) return kNoMatch;
  Tally t(s.match_all != 0);
  int required = p.required();
  if (deleted) {
    // A blanked item has no header worth comparing: only its age, length
    // and text are tested, and match all asks for those of them that are
    // set.
    for (const bool set :
         {s.main_op != 0, s.minor_op != 0, s.method_op != 0, s.subtype_set != 0,
          s.to_set != 0, s.from_set != 0}) {
      if (set) --required;
    }
    if (s.length_op != 0 && t.Add(LengthHolds(s, it.text_length))) {
      return t.Result(required);
    }
  } else if (HeaderCriteria(s, it.header, t) ||
             (s.subtype_set != 0 && t.Add(it.subtype == p.subtype())) ||
             (s.to_set != 0 && t.Add(ToHolds(it, s)))) {
    return t.Result(required);
  }
  if (s.age_op != 0 &&
      t.Add(Holds(AgeInDays(app, it.stamp), s.age_op, s.age_value))) {
    return t.Result(required);
  }
  if (s.text_set != 0) t.Add(TextHolds(app, p));
  return t.Result(required);
}

// Whether the kept head of an item shows alone that it is no match, so
// that a walk need not read the item: a criterion of the header fails when
// all must hold, or none holds when one is enough and no other is set. A
// blanked item is always read.
bool NoMatchByHead(const PreparedSearch& p, const uint8_t* head) {
  ItemHeader h;
  ItemHeader::Decode(head, &h);
  if (h.main_type == kBlankedType) return false;
  const bool all = p.s().match_all != 0;
  Tally t(all);
  if (HeaderCriteria(p.s(), h, t)) return all;
  return !all && p.header_only();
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
  // The item passed over last, unread (0: none).
  int32_t passed_over = 0;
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
    // Most items of a long walk are passed over on their kept heads alone.
    const uint8_t* head = KeptHead(app, n);
    if (head != nullptr && NoMatchByHead(prepared, head)) {
      // KeptHead found the item's index record in memory.
      const uint8_t flags = IndexRecord::Flags(
          app.pkt.index.data() + static_cast<size_t>(n - 1) * kIndexRecordSize);
      if (flags & kFlagHit) SetTag(app, n, kFlagHit, TagMode::kClear);
      passed_over = n;
      continue;
    }
    passed_over = 0;
    const bool read =
        head != nullptr ? GetItemWithHead(app, n, head) : GetItem(app, n);
    const int result = read ? Match(app, prepared) : kUnreadable;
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
  // The walk leaves its last item read, as if it had read every item.
  if (passed_over != 0) GetItem(app, passed_over);
  ShowProgress(app, mode, n);
  return -1;
}

}  // namespace

int IsMatch(App& app, int32_t item) {
  if (!GetItem(app, item)) return kUnreadable;
  const PreparedSearch prepared(app.search);
  return Match(app, prepared);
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
