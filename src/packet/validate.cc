#include "packet/validate.h"

#include <limits>

#include "items/file_access.h"
#include "items/item_access.h"
#include "platform/error_numbers.h"
#include "startup/app.h"
#include "startup/err_log.h"

namespace vx2 {
namespace {

constexpr int kMaxDestinations = 4096;
constexpr int kMaxUser = 32767;
constexpr uint16_t kAnyUser = 65535;  // from user of system-made items
constexpr int kMaxText = 32767;

// Rule 12: what each main type asks of the rest of the header.
bool TypeRulesHold(const ItemHeader& h) {
  const int minor = h.minor_type;
  const int method = h.method;
  switch (h.main_type) {
    case 1:
      return method == 1;
    case 2:
    case 5:
    case 7:
      return h.dest_count == 0;
    case 16:
    case 17:
      return h.dest_count == 0 && !(minor == 0 && h.text_length == 0);
    case 18:
    case 19:
      return h.dest_count == 0 && h.text_length >= (minor > 0 ? 1 : 3);
    case 11:
    case 12:
      return method == 1 || method == minor % 256 + 256;
    case 14:
      return method == minor + 256;
    case 20:
      return !(minor == 1 && h.dest_count != 0);
    default:
      return true;
  }
}

}  // namespace

HeaderCheck CheckHeader(ItemHeader& h, int64_t position, int64_t file_length) {
  HeaderCheck check;
  const bool blanked = h.main_type == kBlankedType;
  // Rule 1.
  if (!blanked && (h.dest_count < 0 || h.dest_count > kMaxDestinations)) {
    return check;
  }
  // Rule 2: a blanked item carries no list; its words become text.
  if (blanked && h.dest_count != 0) {
    const int64_t text = static_cast<int64_t>(h.text_length) +
                         2 * static_cast<int64_t>(h.dest_count);
    if (text < std::numeric_limits<int32_t>::min() ||
        text > std::numeric_limits<int32_t>::max()) {
      return check;
    }
    h.text_length = static_cast<int32_t>(text);
    h.dest_count = 0;
    check.folded = true;
  }
  // An item smaller than its own header (a negative text length or list
  // count) would send the pre-scan backwards or nowhere.
  const int64_t size = h.Size();
  if (size < kHeaderSize) return check;
  // Rule 3.
  if (position + size > file_length + 1) return check;
  // Rule 4: filler is not looked into.
  if (blanked) {
    check.valid = true;
    return check;
  }
  // Rules 5 to 11.
  if (h.to_user > kMaxUser) return check;
  if (h.from_user > kMaxUser && h.from_user != kAnyUser) return check;
  if (h.main_type < 1 || h.main_type > 64) return check;
  if (h.text_length < 0 || h.text_length > kMaxText) return check;
  if (h.from_node == 0 && h.from_user != kAnyUser) return check;
  if (h.dest_count == 0 && h.from_user != kAnyUser && h.to_node == 0) {
    return check;
  }
  if (h.to_node != 0 && h.dest_count != 0) return check;
  check.valid = TypeRulesHold(h);
  return check;
}

bool Validate(App& app, int16_t packet_fn, int64_t position) {
  CurrentItem& item = app.item;
  item.header = ItemHeader::Decode(item.header_bytes.data());
  ItemHeader header = item.header;
  int64_t length = 0;
  OpenFile* file = FFile(app, packet_fn);
  if (file == nullptr) {
    ErrLog(app, err::kBadFileNameOrNumber, "Validate");
  } else if (const int e = file->Length(&length); e != err::kNone) {
    ErrLog(app, e, "Validate");
  }
  const HeaderCheck check = CheckHeader(header, position, length);
  if (check.folded && check.valid && file != nullptr) {
    item.header = header;
    item.header.Encode(item.header_bytes.data());
    if (const int e =
            file->Put(position, item.header_bytes.data(), kHeaderSize);
        e != err::kNone) {
      ErrLog(app, e, "Validate");
    }
  }
  WidenHeader(item);
  return check.valid;
}

}  // namespace vx2
