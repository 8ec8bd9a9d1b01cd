#include "packet/index_writer.h"

#include <algorithm>
#include <exception>

#include "packet/item_header.h"
#include "platform/error_numbers.h"

namespace vx2 {

IndexWriter::IndexWriter(PlatformFile& file, std::vector<uint8_t>& records)
    : file_(file), records_(records) {
  records_.clear();
}

void IndexWriter::Expect(int64_t packet_length) {
  // Room for the most items a packet of this length can hold (every item
  // is at least its header; recovery's last blanked item may stand on the
  // last bytes), so that the records never move to a larger copy: growing
  // would hold the old and the new copy at once. Only the room used is
  // ever touched, so the rest costs no memory.
  const int64_t records = packet_length / kHeaderSize + 2;
  try {
    records_.reserve(static_cast<size_t>(records) * kIndexRecordSize);
    room_ = records_.data();
  } catch (const std::exception&) {
    // Only a guess: the records find room as they come.
  }
  WarmAhead();
}

void IndexWriter::WarmAhead() {
  // Memory that may move to a larger copy is not warmed: the old copy
  // would be freed under the warmer.
  if (room_ == nullptr || room_ != records_.data()) return;
  const size_t room = records_.capacity();
  warmer_.Advance(room_, std::min(room, records_.size() + kWriterReach),
                  std::min(room, records_.size() + kWarmAhead));
}

int IndexWriter::Rewrite(int32_t n, const IndexRecord& record) {
  const size_t at = static_cast<size_t>(n - 1) * kIndexRecordSize;
  if (n < 1 || at + kIndexRecordSize > records_.size()) {
    return err::kBadRecordNumber;
  }
  if (at < flushed_) {
    // The block that holds it may still be on its way to the file.
    const int pending = file_.WaitWrites();
    record.Encode(records_.data() + at);
    const int e = file_.WriteAt(static_cast<int64_t>(at), records_.data() + at,
                                kIndexRecordSize);
    return pending != err::kNone ? pending : e;
  }
  record.Encode(records_.data() + at);
  return err::kNone;
}

IndexRecord IndexWriter::Get(int32_t n) const {
  const size_t at = static_cast<size_t>(n - 1) * kIndexRecordSize;
  if (n < 1 || at + kIndexRecordSize > records_.size()) return IndexRecord{};
  return IndexRecord::Decode(records_.data() + at);
}

int IndexWriter::SendBlock() {
  const int64_t end = static_cast<int64_t>(records_.size());
  if (end >= kReserveBytes &&
      end + static_cast<int64_t>(kBlockBytes) > reserved_) {
    reserved_ = std::max(reserved_, end);
    file_.Reserve(reserved_, kReserveBytes);
    reserved_ += kReserveBytes;
  }
  const uint8_t* block = records_.data() + flushed_;
  const size_t n = records_.size() - flushed_;
  // Records that may move to a larger copy before the next block is sent
  // (the appends until then reach kWriterReach at most) are written at
  // once: the write in hand reads them where they are.
  const bool stay = room_ != nullptr && room_ == records_.data() &&
                    records_.capacity() - records_.size() >= kWriterReach;
  const int e = stay
                    ? file_.StartWrite(static_cast<int64_t>(flushed_), block, n)
                    : file_.WriteAt(static_cast<int64_t>(flushed_), block, n);
  flushed_ = records_.size();
  WarmAhead();
  return e;
}

int IndexWriter::Flush() {
  int e = file_.WaitWrites();
  if (flushed_ < records_.size()) {
    const int last =
        file_.WriteAt(static_cast<int64_t>(flushed_),
                      records_.data() + flushed_, records_.size() - flushed_);
    if (e == err::kNone) e = last;
    if (last == err::kNone) flushed_ = records_.size();
  }
  if (reserved_ > static_cast<int64_t>(flushed_)) {
    const int trim = file_.Truncate(static_cast<int64_t>(flushed_));
    if (e == err::kNone) e = trim;
    reserved_ = static_cast<int64_t>(flushed_);
  }
  WarmAhead();
  return e;
}

}  // namespace vx2
