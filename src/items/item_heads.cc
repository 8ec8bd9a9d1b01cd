#include "items/item_heads.h"

#include <algorithm>
#include <cstring>

#include "items/file_access.h"
#include "packet/item_header.h"
#include "packet/packet_window.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "startup/app.h"

namespace vx2 {

const uint8_t* ItemHeads::Find(int32_t n) const {
  if (n < 1) return nullptr;
  const size_t b = static_cast<size_t>(n - 1) / kBlockItems;
  if (b >= blocks_.size() || !blocks_[b]) return nullptr;
  const Block& block = *blocks_[b];
  const uint32_t at = block.at[static_cast<size_t>(n - 1) % kBlockItems];
  return at == kNotKept ? nullptr : block.bytes.data() + at;
}

bool ItemHeads::Loaded(int32_t n) const {
  const size_t b = static_cast<size_t>(n - 1) / kBlockItems;
  return n >= 1 && b < blocks_.size() && blocks_[b] != nullptr;
}

void ItemHeads::Clear() {
  blocks_.clear();
  packet_fn = 0;
}

int ItemHeads::Load(App& app, int32_t n) {
  const OpenPacket& pkt = app.pkt;
  const int32_t items = std::min<int32_t>(
      pkt.item_count,
      static_cast<int32_t>(pkt.index.size() / kIndexRecordSize));
  if (n < 1 || n > items) return err::kBadRecordNumber;
  OpenFile* file = FFile(app, pkt.packet_fn);
  if (file == nullptr) return err::kBadFileNameOrNumber;
  // The file is read below its buffer.
  if (const int e = file->Flush(); e != err::kNone) return e;
  int64_t length = 0;
  if (const int e = file->Length(&length); e != err::kNone) return e;

  const size_t b = static_cast<size_t>(n - 1) / kBlockItems;
  const int32_t first = static_cast<int32_t>(b) * kBlockItems + 1;
  const int32_t last = std::min(items, first + kBlockItems - 1);
  auto block = std::make_unique<Block>();
  block->at.assign(kBlockItems, kNotKept);
  PacketWindow window(file->Raw(), length, size_t{1} << 18);
  for (int32_t i = first; i <= last; ++i) {
    const IndexRecord r = IndexRecord::Decode(
        pkt.index.data() + static_cast<size_t>(i - 1) * kIndexRecordSize);
    const uint8_t* bytes = nullptr;
    if (r.position < 1 || r.position > length) continue;
    if (const int e = window.Fetch(r.position, kHeaderSize, &bytes);
        e != err::kNone) {
      return e;
    }
    const int count = std::max<int>(0, GetI16(bytes + 12));
    if (count > kLongestList) continue;
    const size_t size =
        kHeaderSize + 2 * static_cast<size_t>(count) + kTailBytes;
    // Beyond the end of the file the window reads zeros.
    if (const int e = window.Fetch(r.position, size, &bytes); e != err::kNone) {
      return e;
    }
    block->at[static_cast<size_t>(i - first)] =
        static_cast<uint32_t>(block->bytes.size());
    block->bytes.insert(block->bytes.end(), bytes, bytes + size);
  }
  if (blocks_.size() <= b) blocks_.resize(b + 1);
  blocks_[b] = std::move(block);
  return err::kNone;
}

}  // namespace vx2
