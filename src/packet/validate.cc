/*
 * Judges the header bytes of the current item against the packet file's length and leaves the
 * decoded, widened header in app.item. The result is CheckHeader's alone: a failed write-back is
 * logged but does not turn a valid item invalid.
 */
#include "packet/validate.h"

#include "files/file_access.h"
#include "items/item_access.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"

namespace vx2 {
bool Validate(App& app, int16_t packet_fn, int64_t position) {
  CurrentItem& item = app.item;
  item.header = ItemHeader::Decode(item.header_bytes.data());
  // CheckHeader folds in this copy, so a header that fails stays in app.item as it was read.
  ItemHeader header = item.header;
  int64_t length = 0;
  OpenFile* file = FFile(app, packet_fn);
  // The length stays 0 here, so the end-of-file rule refuses the header.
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
