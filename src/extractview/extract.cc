#include "extractview/extract.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "extractview/extract_questions.h"
#include "files/file_access.h"
#include "items/helpers.h"
#include "items/item_access.h"
#include "items/item_types.h"
#include "itemview/header_panel.h"
#include "output/extract_output.h"
#include "output/extract_text.h"
#include "platform/error_numbers.h"
#include "select/search.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/keyboard.h"
#include "ui/questions.h"

namespace vx2 {
namespace {

constexpr uint32_t kPostWithSubName = 26;
constexpr size_t kSubNameBytes = 8;
constexpr int kReadWindow = 256 << 10;

// The e-mail and post types, whose text starts with the header fields.
bool Extractable(uint32_t main_type) {
  return main_type == 2 || main_type == 3 || main_type == 5 || main_type == 7 ||
         main_type == kPostWithSubName;
}

// A subtype text that is a number counts as no subtype.
std::string SubtypeKey(std::string_view text) {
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
  int32_t from = 0;
  int32_t to = 0;
  bool confirm_each = false;
};

// Whether a range extraction takes an item by its flags.
bool PassesFilter(App& app, const Plan& plan, int32_t item, uint8_t flags) {
  const ExtractRequest& r = plan.request;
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
  Extraction(App& app, const Plan& plan, ExtractOutput& out)
      : app_(app), plan_(plan), out_(out) {}
  ~Extraction() { FClose(app_, reader_); }

  // Visits the items; false when writing failed.
  bool Run() {
    // The texts are read through a window of their own, much larger than
    // the packet's: a long range reads the packet in large pieces.
    reader_ = FOpen(app_, "I", app_.pkt.dir + app_.pkt.file, kReadWindow, true);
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
    if (ReadIndex(app_, k, &r) != err::kNone) return true;
    if (!PassesFilter(app_, plan_, k, r.flags)) return true;
    if (!plan_.deleted && r.Deleted()) return true;
    // The index holds the header's types: other items are not even read.
    if (!Extractable(r.main_type)) return true;
    uint8_t bytes[kHeaderSize];
    if (!Read(r.position, bytes, kHeaderSize)) return true;
    header_ = ItemHeader::Decode(bytes);
    const uint32_t main_type = header_.main_type;
    if (!Extractable(main_type) || header_.method != 0) return true;
    // The item's first bytes as GetItem reads them (header, list and the
    // subtype bytes after it, zeros past the end of the file), for its
    // label: the packet is read once.
    const size_t list =
        2 * static_cast<size_t>(std::max<int16_t>(header_.dest_count, 0));
    head_.resize(kHeaderSize + list + kSubNameBytes);
    size_t head_got = 0;
    head_whole_ = Read(r.position, head_.data(), head_.size(), &head_got) &&
                  head_got >= kHeaderSize + list;
    // The text after the destination list (2 bytes an entry).
    const int64_t text_at =
        r.position + kHeaderSize +
        2 * static_cast<int64_t>(std::max<int16_t>(header_.dest_count, 0));
    const size_t length =
        static_cast<size_t>(std::max<int32_t>(header_.text_length, 0));
    if (buffer_.size() < length) buffer_.resize(length);
    size_t got = 0;
    if (length > 0 && !Read(text_at, buffer_.data(), length, &got)) return true;
    std::string_view text(buffer_.data(), got);  // a packet cut short
    // A post's sub name comes first in its text, up to a zero byte.
    std::string sub_name;
    if (main_type == kPostWithSubName) {
      const std::string_view head = text.substr(0, kSubNameBytes);
      const size_t zero = head.find('\0');
      sub_name = CFix(head.substr(0, zero));
      text.remove_prefix(zero == std::string_view::npos ? head.size()
                                                        : zero + 1);
    }
    const ExtractRequest& req = plan_.request;
    if (req.mode == ExtractRequest::Mode::kType &&
        (main_type != req.main_type || header_.minor_type != req.minor_type ||
         (main_type == kPostWithSubName &&
          SubtypeKey(sub_name) != SubtypeKey(req.subtype)))) {
      return true;
    }
    if (plan_.confirm_each) {
      ShowItem(app_, k, true);
      if (!AskExtract(app_, "Extract this item?", true)) return true;
    }
    return Write(k, text);
  }

  // n bytes at a packet position (counted from 1); *got tells how many the
  // file held. False after a read error (reported).
  bool Read(int64_t position, void* to, size_t n, size_t* got = nullptr) {
    OpenFile* packet = FFile(app_, reader_);
    if (packet == nullptr) packet = FFile(app_, app_.pkt.packet_fn);
    if (packet == nullptr) return false;
    size_t read = 0;
    if (const int e = packet->Get(position, to, n, &read); e != err::kNone) {
      ErrLog(app_, e, "Extract");
      return false;
    }
    if (got != nullptr) *got = read;
    return got != nullptr || read == n;
  }

  bool Write(int32_t k, std::string_view text) {
    const ItemHeader& h = header_;
    std::string_view body;
    if (!TakeHeaderFields(h.main_type, text, &fields_, &body)) {
      ErrorPause(app_,
                 "Can't extract - message text is not properly formatted");
      return true;
    }
    std::string& out = out_.Buffer();
    if (plan_.options.header) {
      const uint32_t main_type = h.main_type;
      const uint32_t minor_type = h.minor_type;
      // Built in place item after item: a long range allocates little
      // here.
      number_.assign(std::to_string(k))
          .append(" of ")
          .append(std::to_string(app_.pkt.item_count));
      // The recipient before the label: the label reads the item again.
      if (main_type == 2) {
        to_.assign("#")
            .append(std::to_string(h.to_user))
            .append(" @")
            .append(
                std::to_string(h.to_node != 0 ? h.to_node : app_.pkt.host_node))
            .append(".")
            .append(app_.pkt.net_name);
      } else if (main_type == 7) {
        to_.assign(fields_.recipient);
      }
      type_.assign(std::to_string(main_type))
          .append("/")
          .append(std::to_string(minor_type))
          .append(" [");
      const size_t label_at = type_.size();
      if (!head_whole_) {
        type_.append(ItemName(app_, k, main_type, minor_type));
      } else if (GetItemWithHead(app_, k, head_.data())) {
        type_.append(CurrentItemName(app_, k, main_type, minor_type));
      } else {
        type_.append(kUnreadableLabel);
      }
      std::replace(type_.begin() + label_at, type_.end(), '[', '(');
      std::replace(type_.begin() + label_at, type_.end(), ']', ')');
      type_.append("]");
      HeaderLine lines[7];
      size_t n = 0;
      lines[n++] = {"Item #", number_};
      lines[n++] = {"Type  ", type_};
      if (main_type == 2 || main_type == 7) lines[n++] = {"To    ", to_};
      lines[n++] = {"Title ", fields_.title};
      lines[n++] = {"Author", fields_.author};
      lines[n++] = {"Date  ", fields_.date};
      AppendHeaderBlock(std::span<const HeaderLine>(lines, n), &out);
    }
    AppendBody(body, plan_.options, scratch_, &out);
    if (!out_.Commit()) return false;
    ++written_;
    return true;
  }

  App& app_;
  const Plan& plan_;
  ExtractOutput& out_;
  int16_t reader_ = 0;         // the packet, for the texts
  std::vector<char> buffer_;   // room for the texts, kept from item to item
  std::vector<uint8_t> head_;  // the first bytes of the item being visited
  bool head_whole_ = false;    // the file holds its header and list whole
  ItemHeader header_;          // of the item being visited
  HeaderFields fields_;        // its header fields
  BodyScratch scratch_;
  std::string number_, type_, to_;
  int32_t written_ = 0;
};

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
    switch (out.OpenExisting()) {
      case ExtractOutput::Check::kUsable:
        break;
      case ExtractOutput::Check::kPacket:
        ErrorPause(app,
                   "Output file appears to be a net packet.  Can't extract!");
        return 0;
      case ExtractOutput::Check::kOwnFile:
        ErrorPause(app, "Invalid filename!");
        return 0;
      case ExtractOutput::Check::kUnopenable:
        ErrorPause(app, "Unable to open file for output!");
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
      plan.confirm_each =
          plan.from != plan.to && AskExtract(app, "Confirm each item?", false);
      break;
    case Mode::kType:
      plan.from = 1;
      plan.to = app.pkt.item_count;
      break;
  }
  if (plan.from < 1 || plan.to < 1) return 0;  // an empty packet

  if (!out.Begin(overwrite)) {
    ErrorPause(app, "Unable to open file for output!");
    return 0;
  }
  Extraction extraction(app, plan, out);
  const bool ran = extraction.Run();
  if (!out.Finish() || !ran) {
    if (out.DiskFull()) {
      ErrorPause(app, "Disk is full!  Can't continue extract!");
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
