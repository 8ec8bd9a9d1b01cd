// The first bytes of items of the open packet (header, destination list and
// the eight bytes after it), kept in memory once read, so that reading an
// item again costs no file access. They are read a block of items at a
// time, when a walk or a step reaches a block; at most kMaxBlocks blocks
// are kept, and the one used longest ago makes room for the next. Every
// pre-scan empties them.
#ifndef VX2_ITEMS_ITEM_HEADS_H_
#define VX2_ITEMS_ITEM_HEADS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "packet/item_header.h"

namespace vx2 {

struct App;
class PlatformFile;

class ItemHeads {
 public:
  static constexpr int32_t kBlockItems = 256;
  // 65536 items, 2 to 10 MiB by the length of their lists.
  static constexpr size_t kMaxBlocks = 256;
  // Items with longer lists are read from the file whenever wanted.
  static constexpr int kLongestList = 64;
  // What is kept of an item beyond its header and list: the subtype bytes.
  static constexpr int kTailBytes = 8;

  // The head of item n, nullptr when it is not kept. A kept head makes its
  // block the one used last. Inline: every GetItem asks.
  const uint8_t* Find(int32_t n) {
    if (n < 1) return nullptr;
    const size_t b = static_cast<size_t>(n - 1) / kBlockItems;
    const size_t k = static_cast<size_t>(n - 1) % kBlockItems;
    // A walk asks for the block it asked for last, already the one used
    // last.
    if (b == last_found_ && last_block_ != nullptr) {
      return Kept(*last_block_, k);
    }
    if (b >= blocks_.size() || !blocks_[b]) return nullptr;
    Block& block = *blocks_[b];
    const uint8_t* head = Kept(block, k);
    if (head == nullptr) return nullptr;
    if (block.used != lru_.begin()) lru_.splice(lru_.begin(), lru_, block.used);
    last_found_ = b;
    last_block_ = &block;
    return head;
  }
  // Whether the block of item n is kept.
  bool Loaded(int32_t n) const;
  void Clear();

  // Reads the block of item n from the packet, after making room for it;
  // an error number.
  int Load(App& app, int32_t n);
  // Reads the head of item n alone, into a buffer that the next call
  // overwrites; nullptr when its list is too long to keep or the file does
  // not hold it whole (the reads of the file then tell what is wrong).
  const uint8_t* ReadOne(App& app, int32_t n);

  size_t KeptBlocks() const { return lru_.size(); }

  // How many blocks are kept at most (kMaxBlocks but in tests).
  size_t max_blocks = kMaxBlocks;

  // The packet file the heads were read from.
  int16_t packet_fn = 0;
  // The item read last, kept or not: a read of the item next to it is a
  // walk or a step, worth reading its block for.
  int32_t last_read = 0;

 private:
  static constexpr uint32_t kNotKept = UINT32_MAX;
  // Whether the n bytes at a position are in the bytes read ahead.
  bool Buffered(int64_t position, int64_t n) const;
  // Reads n bytes from a position ahead; an error number.
  int ReadAhead(PlatformFile& file, int64_t position, int64_t n);
  struct Block {
    std::vector<uint32_t> at;  // offset of each item's head in bytes
    std::vector<uint8_t> bytes;
    std::list<size_t>::iterator used;  // its place in lru_
  };
  // Head k of a block, nullptr when it is not kept.
  static const uint8_t* Kept(const Block& block, size_t k) {
    const uint32_t at = block.at[k];
    return at == kNotKept ? nullptr : block.bytes.data() + at;
  }
  std::vector<std::unique_ptr<Block>> blocks_;
  // The block a head was found in last (the first of lru_), while kept.
  size_t last_found_ = 0;
  const Block* last_block_ = nullptr;
  // The numbers of the kept blocks, the one used last first.
  std::list<size_t> lru_;
  // Packet bytes read ahead from position ahead_from_ (0: none), so that a
  // walk reads the packet in large pieces; past the end of the file zeros.
  std::vector<uint8_t> ahead_;
  int64_t ahead_from_ = 0;
  // How many of the bytes read ahead the file held (the rest are zeros):
  // a head is kept only when the file held it whole, which spares asking
  // the file its length for every block.
  size_t ahead_in_file_ = 0;
  // The head read by ReadOne.
  std::array<uint8_t, kHeaderSize + 2 * kLongestList + kTailBytes> one_{};
};

}  // namespace vx2

#endif  // VX2_ITEMS_ITEM_HEADS_H_
