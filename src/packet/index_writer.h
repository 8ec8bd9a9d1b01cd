// Writes the item index during the pre-scan: records go into the index's
// copy in memory (OpenPacket::index) and reach the file in large blocks, so
// an item costs no system call. The memory ahead of the records is made
// resident before they reach it, so that the first load of a process
// fills it as fast as a later one.
#ifndef VX2_PACKET_INDEX_WRITER_H_
#define VX2_PACKET_INDEX_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "items/index_record.h"
#include "platform/file_services.h"
#include "platform/page_warmer.h"

namespace vx2 {

class IndexWriter {
 public:
  static constexpr size_t kBlockBytes = size_t{1} << 20;

  // `records` is the copy in memory; it is emptied here.
  IndexWriter(PlatformFile& file, std::vector<uint8_t>& records);

  // Adds the next record; returns an error number.
  int Append(const IndexRecord& record) {
    const size_t at = records_.size();
    records_.resize(at + kIndexRecordSize);
    record.Encode(records_.data() + at);
    return records_.size() - flushed_ >= kBlockBytes ? Flush() : 0;
  }
  // Adds `count` records already encoded back to back.
  int AppendEncoded(const uint8_t* bytes, size_t count) {
    records_.insert(records_.end(), bytes, bytes + count * kIndexRecordSize);
    return records_.size() - flushed_ >= kBlockBytes ? Flush() : 0;
  }
  // Room for the records of a packet of this many bytes.
  void Expect(int64_t packet_length);
  // Replaces record n (1-based) that was appended before.
  int Rewrite(int32_t n, const IndexRecord& record);
  // Record n as appended or rewritten.
  IndexRecord Get(int32_t n) const;
  // Writes what the file does not hold yet.
  int Flush();

 private:
  // Memory made resident ahead of the records, at most this far.
  static constexpr size_t kWarmAhead = size_t{4} << 20;
  // How far past the records the next appends may reach before one of
  // them flushes: a block and one run of the pre-scan.
  static constexpr size_t kWriterReach = kBlockBytes + (size_t{64} << 10);
  void WarmAhead();

  PlatformFile& file_;
  std::vector<uint8_t>& records_;
  size_t flushed_ = 0;  // bytes of records_ already in the file
  // The room Expect found, which the records never leave; none when it
  // found none.
  uint8_t* room_ = nullptr;
  PageWarmer warmer_;
};

}  // namespace vx2

#endif  // VX2_PACKET_INDEX_WRITER_H_
