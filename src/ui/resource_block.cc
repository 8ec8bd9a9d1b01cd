/*
 * Looks up a block's position with FindBlock, reads from there to the end of the file and hands
 * over what follows the name. LoadATable must have filled app.gui.entries and app.gui.path first.
 */
#include "ui/resource_block.h"

#include "files/file_access.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/resource_file.h"

namespace vx2 {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

bool ReadResourceBlock(App& app, const std::string& name,
                       std::string_view operation, std::string* payload) {
  payload->clear();
  const int32_t pos = FindBlock(app, name);
  if (pos == 0) return false;
  // Opened for reading only, shared, as the screens are.
  const int16_t fn = FOpen(app, "I", app.gui.path, 0, true);
  if (fn == 0) return false;
  OpenFile* f = FFile(app, fn);
  bool ok = false;
  int64_t length = 0;
  int e = f == nullptr ? err::kNone : f->Length(&length);
  if (f != nullptr && e == err::kNone && length >= pos) {
    std::string rest;
    e = f->Seek(pos);
    if (e == err::kNone) {
      // Positions count from 1 and both ends are included: length 100 and pos 91 give 10 bytes.
      e = f->ReadChars(static_cast<size_t>(length - pos + 1), &rest);
    }
    // A short read is not reported; the size and name test below decides whether enough arrived.
    if (e == err::kInputPastEnd) e = err::kNone;
    if (e == err::kNone && !rest.empty()) {
      const size_t l = static_cast<uint8_t>(rest[0]);
      if (rest.size() >= 1 + l && Lower(rest.substr(1, l)) == Lower(name)) {
        *payload = rest.substr(1 + l);
        ok = true;
      }
    }
  }
  if (e != err::kNone) ErrLog(app, e, operation);
  FClose(app, fn);
  return ok;
}

}  // namespace vx2
