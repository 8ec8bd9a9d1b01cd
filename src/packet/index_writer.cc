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
  record.Encode(records_.data() + at);
  if (at < flushed_) {
    return file_.WriteAt(static_cast<int64_t>(at), records_.data() + at,
                         kIndexRecordSize);
  }
  return err::kNone;
}

IndexRecord IndexWriter::Get(int32_t n) const {
  const size_t at = static_cast<size_t>(n - 1) * kIndexRecordSize;
  if (n < 1 || at + kIndexRecordSize > records_.size()) return IndexRecord{};
  return IndexRecord::Decode(records_.data() + at);
}

int IndexWriter::Flush() {
  if (flushed_ == records_.size()) return err::kNone;
  const int e =
      file_.WriteAt(static_cast<int64_t>(flushed_), records_.data() + flushed_,
                    records_.size() - flushed_);
  if (e == err::kNone) flushed_ = records_.size();
  WarmAhead();
  return e;
}

}  // namespace vx2
