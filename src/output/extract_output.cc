/*
 * Gathers extracted text in memory and writes it to a file in large blocks. An existing file is
 * opened and inspected first; Begin then keeps that open file or creates a new one, the caller
 * fills the buffer and commits, and Finish writes the rest. The first failure sets a flag that
 * stops later writes.
 */
#include "output/extract_output.h"

#include <cstdint>

#include "files/file_access.h"
#include "packet/item_header.h"
#include "packet/validate.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"

namespace vx2 {
namespace {

// Bytes gathered before they go to the file in one write.
constexpr size_t kBlock = size_t{256} << 10;
// A file that starts with two words of this value is a packet being built.
constexpr uint16_t kPacketMark = 65534;

// Reads a whole item header from `first`, so the caller must have checked that `length` is at
// least kHeaderSize.
bool LooksLikePacket(const uint8_t* first, int64_t length) {
  if (GetU16(first) == kPacketMark && GetU16(first + 2) == kPacketMark) {
    return true;
  }
  ItemHeader header = ItemHeader::Decode(first);
  return CheckHeader(header, 1, length).valid;
}

}  // namespace

ExtractOutput::~ExtractOutput() {
  if (OpenFile* f = FFile(app_, fn_)) {
    f->DropWrites();
    FClose(app_, fn_);
  }
}

ExtractOutput::Check ExtractOutput::OpenExisting() {
  fn_ = FOpenNoLink(app_, "A", path_, false);
  OpenFile* f = FFile(app_, fn_);
  if (f == nullptr) return Check::kUnopenable;
  // The packet or its index under another name (a link of the directory,
  // a name in another case) is never written to.
  const FileKey key = f->Raw().Key();
  for (const int16_t own : {app_.pkt.packet_fn, app_.pkt.index_fn}) {
    // Skipping fn_ keeps the file from being compared with itself.
    OpenFile* other = own != fn_ ? FFile(app_, own) : nullptr;
    if (other != nullptr && key.Known() && other->Raw().Key() == key) {
      return Check::kOwnFile;
    }
  }
  int64_t length = 0;
  if (f->Length(&length) != err::kNone) return Check::kUnopenable;
  if (length >= kHeaderSize) {
    uint8_t first[kHeaderSize];
    if (f->Get(1, first, kHeaderSize) != err::kNone) return Check::kUnopenable;
    if (LooksLikePacket(first, length)) return Check::kPacket;
  }
  return Check::kUsable;
}

bool ExtractOutput::Begin(bool overwrite) {
  if (OpenFile* f = FFile(app_, fn_)) {
    pending_truncate_ = overwrite;
    int64_t length = 0;
    // Positions count from 1: appending to a file of 100 bytes starts at 101.
    if (!overwrite && f->Length(&length) == err::kNone) f->Seek(length + 1);
    return true;
  }
  fn_ = FOpenNoLink(app_, "O", path_, true);
  created_ = fn_ != 0;
  return created_;
}

bool ExtractOutput::Commit() {
  if (failed_) return false;
  // A buffer of 262143 bytes waits and counts as success; one more byte makes it flush.
  return buffer_.size() < kBlock || Flush();
}

bool ExtractOutput::Flush() {
  if (failed_) return false;
  if (buffer_.empty()) return true;
  OpenFile* f = FFile(app_, fn_);
  if (f == nullptr) return Failed(err::kBadFileNameOrNumber);
  // An empty buffer has returned above, so an overwrite that yields no text leaves the old content
  // in place.
  if (pending_truncate_) {
    if (const int e = f->Truncate(0); e != err::kNone) return Failed(e);
    f->Seek(1);
    pending_truncate_ = false;
  }
  int e = f->Print(buffer_);
  if (e == err::kNone) e = f->Flush();
  if (e != err::kNone) return Failed(e);
  buffer_.clear();
  return true;
}

// Returns false in every case, so that callers can return its result directly. A full disk is not
// logged but left for DiskFull to report.
bool ExtractOutput::Failed(int error) {
  failed_ = true;
  buffer_.clear();
  if (OpenFile* f = FFile(app_, fn_)) f->DropWrites();
  if (error == err::kDiskFull) {
    disk_full_ = true;
  } else {
    ErrLog(app_, error, "Extract");
  }
  return false;
}

bool ExtractOutput::Finish() {
  const bool ok = Flush();
  OpenFile* f = FFile(app_, fn_);
  if (f == nullptr) return ok;
  int64_t length = 0;
  f->DropWrites();  // nothing is left after a good flush
  // The length needs the open file, so it is read before closing; -1 keeps a file of unknown
  // length from being deleted as empty.
  if (f->Length(&length) != err::kNone) length = -1;
  FClose(app_, fn_);
  fn_ = 0;
  if (created_ && length == 0) FKill(app_, path_);
  return ok;
}

}  // namespace vx2
