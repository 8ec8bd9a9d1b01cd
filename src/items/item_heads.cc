#include "items/item_heads.h"

#include <algorithm>
#include <cstring>

#include "files/file_access.h"
#include "packet/item_header.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "ui/app.h"

namespace vx2 {
namespace {

// The most bytes an item's head can take.
constexpr int64_t kLongestHead =
    kHeaderSize + 2 * ItemHeads::kLongestList + ItemHeads::kTailBytes;
// A block whose heads lie within this many bytes comes from the bytes read
// ahead; the heads of a block of longer items are read one by one, so that
// the texts between them are not read.
constexpr int64_t kLargestSpan = int64_t{1} << 20;
// The bytes read ahead at a time, at least: few enough to stay in the
// processor's cache while the heads are taken from them.
constexpr int64_t kReadAhead = int64_t{64} << 10;

// Reads n bytes at a 0-based offset; past the end of the file they read as
// zeros. *in_file (when given) is how many came from the file.
int ReadPadded(PlatformFile& file, int64_t offset, uint8_t* out, size_t n,
               size_t* in_file = nullptr) {
  size_t have = 0;
  while (have < n) {
    size_t got = 0;
    const int e = file.ReadAt(offset + static_cast<int64_t>(have), out + have,
                              n - have, &got);
    if (e != err::kNone) return e;
    if (got == 0) break;  // the end of the file
    have += got;
  }
  std::memset(out + have, 0, n - have);
  if (in_file != nullptr) *in_file = have;
  return err::kNone;
}

}  // namespace

const uint8_t* ItemHeads::ReadOne(App& app, int32_t n) {
  const OpenPacket& pkt = app.pkt;
  const size_t at = static_cast<size_t>(n - 1) * kIndexRecordSize;
  if (n < 1 || n > pkt.item_count || at + kIndexRecordSize > pkt.index.size()) {
    return nullptr;
  }
  OpenFile* file = FFile(app, pkt.packet_fn);
  if (file == nullptr || file->Flush() != err::kNone) return nullptr;
  const int64_t position = GetI32(pkt.index.data() + at);
  size_t in_file = 0;
  if (position < 1 || ReadPadded(file->Raw(), position - 1, one_.data(),
                                 one_.size(), &in_file) != err::kNone) {
    return nullptr;
  }
  const int count = std::max<int>(0, GetI16(one_.data() + 12));
  // The header and the list lie in the file whole; the subtype bytes may
  // run past its end.
  if (count > kLongestList ||
      in_file < kHeaderSize + 2 * static_cast<size_t>(count)) {
    return nullptr;
  }
  return one_.data();
}

bool ItemHeads::Loaded(int32_t n) const {
  const size_t b = static_cast<size_t>(n - 1) / kBlockItems;
  return n >= 1 && b < blocks_.size() && blocks_[b] != nullptr;
}

void ItemHeads::Clear() {
  last_block_ = nullptr;
  blocks_.clear();
  lru_.clear();
  std::vector<uint8_t>().swap(ahead_);
  ahead_from_ = 0;
  ahead_in_file_ = 0;
  packet_fn = 0;
  last_read = 0;
}

bool ItemHeads::Buffered(int64_t position, int64_t n) const {
  return ahead_from_ >= 1 && position >= ahead_from_ &&
         position - ahead_from_ + n <= static_cast<int64_t>(ahead_.size());
}

int ItemHeads::ReadAhead(PlatformFile& file, int64_t position, int64_t n) {
  ahead_from_ = 0;
  ahead_in_file_ = 0;
  ahead_.resize(static_cast<size_t>(n));
  if (const int e = ReadPadded(file, position - 1, ahead_.data(), ahead_.size(),
                               &ahead_in_file_);
      e != err::kNone) {
    return e;
  }
  ahead_from_ = position;
  return err::kNone;
}

int ItemHeads::Load(App& app, int32_t n) {
  const OpenPacket& pkt = app.pkt;
  const int32_t items = std::min<int32_t>(
      pkt.item_count,
      static_cast<int32_t>(pkt.index.size() / kIndexRecordSize));
  if (n < 1 || n > items) return err::kBadRecordNumber;
  if (Loaded(n)) return err::kNone;
  OpenFile* file = FFile(app, pkt.packet_fn);
  if (file == nullptr) return err::kBadFileNameOrNumber;
  // The file is read below its buffer.
  if (const int e = file->Flush(); e != err::kNone) return e;
  PlatformFile& raw = file->Raw();

  const size_t b = static_cast<size_t>(n - 1) / kBlockItems;
  const int32_t first = static_cast<int32_t>(b) * kBlockItems + 1;
  const int32_t last = std::min(items, first + kBlockItems - 1);
  const auto position = [&](int32_t i) {
    return int64_t{GetI32(pkt.index.data() +
                          static_cast<size_t>(i - 1) * kIndexRecordSize)};
  };
  // The block's heads from the bytes read ahead when they lie close
  // together: a walk reads the packet in large pieces.
  const int64_t from = position(first);
  const int64_t span = position(last) - from + kLongestHead;
  const bool in_one = from >= 1 && span >= kLongestHead && span <= kLargestSpan;
  if (in_one && !Buffered(from, span)) {
    // Ahead in the direction of the walk: a walk backwards reads the bytes
    // before the block.
    const int64_t start = ahead_from_ >= 1 && from < ahead_from_
                              ? std::max<int64_t>(1, from + span - kReadAhead)
                              : from;
    if (const int e =
            ReadAhead(raw, start, std::max(kReadAhead, from + span - start));
        e != err::kNone) {
      return e;
    }
  }

  // The block used longest ago makes room, and lends its buffers.
  last_block_ = nullptr;
  std::unique_ptr<Block> block;
  while (!lru_.empty() && lru_.size() >= std::max<size_t>(max_blocks, 1)) {
    block = std::move(blocks_[lru_.back()]);
    lru_.pop_back();
  }
  if (!block) block = std::make_unique<Block>();
  block->at.assign(kBlockItems, kNotKept);
  std::vector<uint8_t>& kept = block->bytes;
  kept.clear();
  // The heads read ahead: [lo, hi) holds every head that starts below hi;
  // the file held the bytes read ahead up to position ahead_end.
  const int64_t lo = in_one ? ahead_from_ : 0;
  const int64_t hi =
      in_one
          ? ahead_from_ + static_cast<int64_t>(ahead_.size()) - kLongestHead + 1
          : 0;
  const int64_t ahead_end = ahead_from_ + static_cast<int64_t>(ahead_in_file_);
  uint8_t one[kLongestHead];
  const uint8_t* record =
      pkt.index.data() + static_cast<size_t>(first - 1) * kIndexRecordSize;
  for (int32_t k = 0; k <= last - first; ++k, record += kIndexRecordSize) {
    const int64_t at = GetI32(record);
    if (at < 1) continue;
    const uint8_t* bytes = one;
    // Where the bytes the file held end, as a position.
    int64_t in_file_end = ahead_end;
    if (at >= lo && at < hi) {
      bytes = ahead_.data() + (at - lo);
    } else {
      size_t in_file = 0;
      if (const int e = ReadPadded(raw, at - 1, one, sizeof one, &in_file);
          e != err::kNone) {
        return e;
      }
      in_file_end = at + static_cast<int64_t>(in_file);
    }
    const int count = std::max<int>(0, GetI16(bytes + 12));
    // A long list is not kept, nor a header or list the file did not hold
    // whole when read (the reads of the file then tell what is wrong); the
    // subtype bytes may run past its end.
    if (count > kLongestList ||
        at + kHeaderSize + 2 * int64_t{count} > in_file_end) {
      continue;
    }
    const size_t size =
        kHeaderSize + 2 * static_cast<size_t>(count) + kTailBytes;
    block->at[static_cast<size_t>(k)] = static_cast<uint32_t>(kept.size());
    kept.insert(kept.end(), bytes, bytes + size);
  }
  if (blocks_.size() <= b) blocks_.resize(b + 1);
  lru_.push_front(b);
  block->used = lru_.begin();
  blocks_[b] = std::move(block);
  return err::kNone;
}

}  // namespace vx2
