// The first bytes of every item of the open packet (header, destination
// list and the eight bytes after it), kept in memory once read, so that
// reading an item again costs no file access. They are read a block of
// items at a time, as GetItem first needs them; every pre-scan empties them.
#ifndef VX2_ITEMS_ITEM_HEADS_H_
#define VX2_ITEMS_ITEM_HEADS_H_

#include <cstdint>
#include <memory>
#include <vector>

namespace vx2 {

struct App;

class ItemHeads {
 public:
  static constexpr int32_t kBlockItems = 1024;
  // Items with longer lists are read from the file whenever wanted.
  static constexpr int kLongestList = 64;
  // What is kept of an item beyond its header and list: the subtype bytes.
  static constexpr int kTailBytes = 8;

  // The head of item n, nullptr when it is not kept.
  const uint8_t* Find(int32_t n) const;
  // Whether the block of item n has been read.
  bool Loaded(int32_t n) const;
  void Clear();

  // Reads the block of item n from the packet; an error number.
  int Load(App& app, int32_t n);

  // The packet file the heads were read from.
  int16_t packet_fn = 0;

 private:
  static constexpr uint32_t kNotKept = UINT32_MAX;
  struct Block {
    std::vector<uint32_t> at;  // offset of each item's head in bytes
    std::vector<uint8_t> bytes;
  };
  std::vector<std::unique_ptr<Block>> blocks_;
};

}  // namespace vx2

#endif  // VX2_ITEMS_ITEM_HEADS_H_
