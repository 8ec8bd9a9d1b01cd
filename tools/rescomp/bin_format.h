// The container of the screen resource file VEXA2GUI.BIN:
//   position 1   8 bytes   signature (not read by the program)
//   position 9   2 bytes   N, the number of index entries (signed)
//   position 11  34 x N    index entries: 4-byte 1-based block position,
//                          30-byte lower-case name, NUL-padded
//   then the blocks: 1 byte L, L bytes of the name, the payload.
// A screen block ("scr_data_" + screen name) carries as its payload a
// 2-byte length n of the rest, the width, the height and n - 2 cell bytes.
#ifndef VX2_TOOLS_RESCOMP_BIN_FORMAT_H_
#define VX2_TOOLS_RESCOMP_BIN_FORMAT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx2::rescomp {

inline constexpr std::string_view kSignature = "VX2GUI1\x1a";
inline constexpr size_t kIndexStart = 10;  // 0-based offset of entry 1
inline constexpr size_t kEntrySize = 34;
inline constexpr size_t kNameSize = 30;
inline constexpr std::string_view kScreenPrefix = "scr_data_";
// The block kinds the program knows, by the start of their names.
inline constexpr std::string_view kKinds[] = {"help_index",  "help_text_",
                                              "help_topic_", "pdm_data_",
                                              "pdm_index",   "scr_data_"};

inline constexpr int kMaxScreenLength = 16000;  // n
inline constexpr int kMaxWidth = 80;
inline constexpr int kMaxHeight = 50;

// One block: its full name and its payload bytes.
struct Block {
  std::string name;
  std::string payload;
};

// The payload of a screen block: n, width, height, cells. Not checked.
std::string ScreenPayload(int width, int height, std::string_view cells);

// Why a block may not go into the file ("" when it may): the name (1..30
// characters, lower case, one of the known kinds) and, for a screen, the
// limits of length, width and height, and a height not above a two-digit
// number ending the name.
std::string CheckBlock(const Block& block);

// The whole file, blocks in the order given, index sorted by name.
std::string BuildBin(const std::vector<Block>& blocks);

// One index entry as it is to be written, for building damaged files.
struct RawEntry {
  int32_t position = 0;    // 1-based
  std::string index_name;  // stored as given, NUL-padded to 30 bytes
};
// A file of the given index entries followed by `tail` (whose first byte is
// at position 11 + 34 x entries).
std::string BuildRaw(const std::vector<RawEntry>& entries,
                     std::string_view tail);
// The bytes of one block: L, the name, the payload.
std::string BlockBytes(std::string_view name, std::string_view payload);

// Reads a whole file back into its blocks (index order). False with a
// reason when the container is damaged. A screen block's payload is cut to
// its length field.
bool ReadBin(std::string_view bytes, std::vector<Block>* blocks,
             std::string* error);

}  // namespace vx2::rescomp

#endif  // VX2_TOOLS_RESCOMP_BIN_FORMAT_H_
