/*
 * Copies the texts of chosen items from the loaded packet into a text file. Run first asks the
 * questions that hold for the whole job and collects the answers in a Plan; only then does it
 * begin the output and let an Extraction walk the items. For each item Visit applies the filters,
 * ReadText fetches the raw text, and Write separates the header fields from the body and formats
 * both. The walk loads its items into app.item, so a caller may find another item there
 * afterwards. An unsuitable or unreadable item is passed over, while a failed write ends the walk.
 */
#include "output/extract.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "items/file_access.h"
#include "items/header_panel.h"
#include "items/helpers.h"
#include "items/item_access.h"
#include "items/item_types.h"
#include "items/keyboard.h"
#include "output/extract_output.h"
#include "output/extract_questions.h"
#include "output/extract_text.h"
#include "platform/error_numbers.h"
#include "select/search.h"
#include "startup/app.h"
#include "startup/err_log.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

constexpr uint32_t kPostWithSubName = 26;
constexpr size_t kSubNameBytes = 8;

// The e-mail and post types, whose text starts with the header fields.
bool Extractable(uint32_t main_type) {
  return main_type == 2 || main_type == 3 || main_type == 5 || main_type == 7 ||
         main_type == kPostWithSubName;
}

// A subtype text that is a number counts as no subtype.
std::string SubtypeKey(std::string_view text) {
  // "AB " gives "AB", while "12" and a blank text both give "". Two subs known only by number
  // therefore compare as equal, and equal to no subtype.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  std::string trimmed(
      text.substr(first, text.find_last_not_of(' ') - first + 1));
  return IsNum(trimmed) ? std::string() : trimmed;
}

// What one extraction settled before its first item.
struct Plan {
  ExtractRequest request;
  ExtractOptions options;
  bool deleted = true;  // deleted items are extracted too
  // The range may run backwards, with from above to. Both stay 0 until the mode sets them, and Run
  // refuses values below 1.
  int32_t from = 0;
  int32_t to = 0;
  bool confirm_each = false;
};

// Whether a range extraction takes an item by its flags.
bool PassesFilter(App& app, const Plan& plan, int32_t item, uint8_t flags) {
  const ExtractRequest& r = plan.request;
  // The filters belong to range extraction. A single item is taken as asked, and a type is
  // compared later in Visit.
  if (r.mode != ExtractRequest::Mode::kRange) return true;
  if (r.tagged_only) {
    if (flags & kFlagTagged) return !r.matching_only || (flags & kFlagHit);
    return r.matching_only && (flags & kFlagHit);
  }
  if (r.matching_only) return IsMatch(app, item) == kMatch;
  return true;
}

class Extraction {
 public:
  // Plan and output are held by reference and must outlive this object.
  Extraction(App& app, const Plan& plan, ExtractOutput& out)
      : app_(app), plan_(plan), out_(out) {}

  // Visits the items; false when writing failed.
  bool Run() {
    // From 5 to 2 visits 5, 4, 3 and 2. The end is tested after the visit, so a range of one item
    // is visited once and k never steps past the last item.
    const int32_t step = plan_.from <= plan_.to ? 1 : -1;
    for (int32_t k = plan_.from;; k += step) {
      GetKey(app_, kKeyPoll);  // the clock and the break keys stay alive
      if (!Visit(k)) return false;
      if (k == plan_.to) return true;
    }
  }
  int32_t written() const { return written_; }

 private:
  // False only when the file cannot be written any more.
  bool Visit(int32_t k) {
    IndexRecord r;
    // The index record is enough for the flag tests, so an item they reject costs no full read.
    if (ReadIndex(app_, k, &r) != err::kNone) return true;
    if (!PassesFilter(app_, plan_, k, r.flags)) return true;
    if (!plan_.deleted && r.Deleted()) return true;
    if (!GetItem(app_, k)) return true;
    const CurrentItem& item = app_.item;
    const uint32_t main_type = item.main_type;
    if (!Extractable(main_type)) return true;
    if (!ReadText(item)) return true;
    // A post's sub name comes first in its text, up to a zero byte.
    std::string_view text = text_;
    std::string sub_name;
    // At most the first 8 bytes are searched for the zero byte. If it stands at position 2, the
    // name has two characters and three bytes are removed; without one, all 8 go, or the whole
    // text when it is shorter.
    if (main_type == kPostWithSubName) {
      const std::string_view head = text.substr(0, kSubNameBytes);
      const size_t zero = head.find('\0');
      sub_name = CFix(head.substr(0, zero));
      text.remove_prefix(zero == std::string_view::npos ? head.size()
                                                        : zero + 1);
    }
    const ExtractRequest& req = plan_.request;
    // Compared only now, because the sub name had to be taken out of the text first. It counts for
    // one main type only; the others compare main and minor type alone.
    if (req.mode == ExtractRequest::Mode::kType &&
        (main_type != req.main_type || item.minor_type != req.minor_type ||
         (main_type == kPostWithSubName &&
          SubtypeKey(sub_name) != SubtypeKey(req.subtype)))) {
      return true;
    }
    // Tested before the question, so that the operator is not asked about an item that would not
    // be written.
    if (item.method != 0) return true;
    if (plan_.confirm_each) {
      ShowItem(app_, k, true);
      if (!AskExtract(app_, "Extract this item?", true)) return true;
    }
    return Write(k, text);
  }

  // The item's whole text after its destination list.
  bool ReadText(const CurrentItem& item) {
    OpenFile* packet = FFile(app_, app_.pkt.packet_fn);
    // An item without text succeeds with an empty one; only a packet that is not available fails
    // here.
    if (packet == nullptr || item.text_length <= 0) {
      text_.clear();
      return packet != nullptr;
    }
    // The text follows the item header and the destination list of two bytes per entry, so 3
    // destinations move it by 6 bytes. A negative count is taken as 0, and the sum is made in 64
    // bits.
    const int64_t at =
        item.index.position + kHeaderSize +
        2 * static_cast<int64_t>(std::max<int16_t>(item.dest_count, 0));
    text_.resize(static_cast<size_t>(item.text_length));
    size_t got = 0;
    if (const int e = packet->Get(at, text_.data(), text_.size(), &got);
        e != err::kNone) {
      // The error is logged and the item skipped; the walk goes on with the next one.
      ErrLog(app_, e, "Extract");
      return false;
    }
    text_.resize(got);  // a packet cut short by another program
    return true;
  }

  bool Write(int32_t k, std::string_view text) {
    const CurrentItem& item = app_.item;
    HeaderFields fields;
    std::string_view body;
    // A text that does not split into header and body is reported but returns true, since the file
    // can still be written. It is not counted.
    if (!TakeHeaderFields(item.main_type, text, &fields, &body)) {
      ExtractError(app_,
                   "Can't extract - message text is not properly formatted");
      return true;
    }
    chunk_.clear();
    if (plan_.options.header) {
      std::vector<HeaderLine> lines;
      lines.emplace_back("Item #", std::to_string(k) + " of " +
                                       std::to_string(app_.pkt.item_count));
      // The recipient before the label: the label reads the item again.
      std::string to;
      if (item.main_type == 2) {
        to = "#" + std::to_string(item.to_user) + " @" +
             std::to_string(item.to_node) + "." + app_.pkt.net_name;
      }
      // Copied for the same reason as the recipient: item refers to the shared record that the
      // label call reads into.
      const uint32_t main_type = item.main_type;
      const uint32_t minor_type = item.minor_type;
      std::string label = ItemName(app_, k, main_type, minor_type);
      // The label is itself put in square brackets below, so its own become round ones.
      std::replace(label.begin(), label.end(), '[', '(');
      std::replace(label.begin(), label.end(), ']', ')');
      lines.emplace_back("Type  ", std::to_string(main_type) + "/" +
                                       std::to_string(minor_type) + " [" +
                                       label + "]");
      if (main_type == 2) lines.emplace_back("To    ", to);
      if (main_type == 7) lines.emplace_back("To    ", fields.recipient);
      lines.emplace_back("Title ", fields.title);
      lines.emplace_back("Author", fields.author);
      lines.emplace_back("Date  ", fields.date);
      AppendHeaderBlock(lines, &chunk_);
    }
    AppendBody(body, plan_.options, &chunk_);
    // Header and body go out in one write, and the item is counted only once that has succeeded.
    if (!out_.Write(chunk_)) return false;
    ++written_;
    return true;
  }

  App& app_;
  const Plan& plan_;
  ExtractOutput& out_;
  std::string text_;   // the text of the item being visited
  std::string chunk_;  // what is written for it
  int32_t written_ = 0;
};

// Returns the number of items written, or 0 when the operator backs out or something fails.
int32_t Run(App& app, const ExtractRequest& request) {
  const std::string dir = AskDestination(app);
  if (dir.empty()) return 0;
  const std::string name = AskFileName(app);
  if (name.empty()) return 0;
  ExtractOutput out(app, dir + name);
  bool overwrite = false;
  if (!app.sys.fs.Resolve(dir + name).empty()) {
    const char how = AskExisting(app);
    if (how == 0) return 0;
    overwrite = how == 'O';
    // Checked for either answer, so a net packet or one of the program's own files is refused even
    // when the operator chose to overwrite.
    switch (out.OpenExisting()) {
      case ExtractOutput::Check::kUsable:
        break;
      case ExtractOutput::Check::kPacket:
        ExtractError(app,
                     "Output file appears to be a net packet.  Can't extract!");
        return 0;
      case ExtractOutput::Check::kOwnFile:
        ExtractError(app, "Invalid filename!");
        return 0;
      case ExtractOutput::Check::kUnopenable:
        ExtractError(app, "Unable to open file for output!");
        return 0;
    }
  }

  Plan plan;
  plan.request = request;
  using Mode = ExtractRequest::Mode;
  if (!AskSettings(app, request.mode != Mode::kItem, &plan.options,
                   &plan.deleted)) {
    return 0;
  }
  switch (request.mode) {
    case Mode::kItem:
      plan.from = plan.to = request.start_item;
      break;
    case Mode::kRange:
      if (!AskRange(app, &plan.from, &plan.to)) return 0;
      // A single item is not worth the question, and the test before it keeps it from being asked.
      plan.confirm_each =
          plan.from != plan.to && AskExtract(app, "Confirm each item?", false);
      break;
    case Mode::kType:
      plan.from = 1;
      plan.to = app.pkt.item_count;
      break;
  }
  // In an empty packet a type extraction has from 1 and to 0, which the walk would take as a
  // backward range.
  if (plan.from < 1 || plan.to < 1) return 0;  // an empty packet

  // The questions about the whole job are behind us, so backing out of one of them returns before
  // the output is begun.
  if (!out.Begin(overwrite)) {
    ExtractError(app, "Unable to open file for output!");
    return 0;
  }
  Extraction extraction(app, plan, out);
  const bool ran = extraction.Run();
  // Finish stands first in the condition so that it is called even when the walk failed.
  if (!out.Finish() || !ran) {
    if (out.DiskFull()) {
      ExtractError(app, "Disk is full!  Can't continue extract!");
    }
    return 0;
  }
  return extraction.written();
}

}  // namespace

ExtractRequest ExtractRequest::Item(int32_t item) {
  ExtractRequest r;
  r.mode = Mode::kItem;
  r.start_item = item;
  return r;
}

ExtractRequest ExtractRequest::Range(bool matching_only, bool tagged_only) {
  ExtractRequest r;
  r.mode = Mode::kRange;
  r.matching_only = matching_only;
  r.tagged_only = tagged_only;
  return r;
}

ExtractRequest ExtractRequest::OfType(uint32_t main_type, uint32_t minor_type,
                                      const std::string& subtype) {
  ExtractRequest r;
  r.mode = Mode::kType;
  r.main_type = main_type;
  r.minor_type = minor_type;
  r.subtype = subtype;
  return r;
}

int32_t Extract(App& app, const ExtractRequest& request) {
  try {
    // Item texts are read whole, so a long one can exhaust memory. The objects of Run are
    // destroyed on the way out, and the caller sees 0.
    return Run(app, request);
  } catch (const std::bad_alloc&) {
    ErrLog(app, err::kOutOfMemory, "Extract");
    return 0;
  }
}

std::string ExtractedText(int32_t n) {
  return std::to_string(n) + " item" + (n == 1 ? "" : "s") + " extracted";
}

}  // namespace vx2
