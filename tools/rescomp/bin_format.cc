/*
 * Writes, checks and reads a container of named binary blocks: a signature, a count, an index of
 * positions and names, then the blocks, each with its name before its payload. BuildBin lays out
 * the blocks and leaves header and index to BuildRaw; ReadBin takes them apart and checks that
 * index and blocks agree. Numbers are stored low byte first, and positions count from 1. BuildBin
 * does not run CheckBlock, so a caller that wants bad names or screens caught has to do so first.
 */
#include "rescomp/bin_format.h"

#include <algorithm>
#include <cctype>

namespace vx2::rescomp {

namespace {

void PutU16(std::string* out, uint16_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}

uint32_t GetU32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) {
    // The cast to uint8_t matters: where char is signed, a byte such as 0x80 would otherwise spill
    // into the higher bits.
    v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  }
  return v;
}

uint16_t GetU16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) |
                               (static_cast<uint8_t>(b[at + 1]) << 8));
}

bool IsKnownKind(std::string_view name) {
  return std::any_of(std::begin(kKinds), std::end(kKinds),
                     [&](std::string_view k) { return name.starts_with(k); });
}

}  // namespace

std::string ScreenPayload(int width, int height, std::string_view cells) {
  std::string p;
  // The length word counts the two size bytes but not itself: 4000 bytes of cells give 4002, in a
  // payload of 4004.
  PutU16(&p, static_cast<uint16_t>(cells.size() + 2));
  p.push_back(static_cast<char>(width));
  p.push_back(static_cast<char>(height));
  p.append(cells);
  return p;
}

// Returns an empty string for a good block, else a message on the first rule it breaks. Blocks
// that are not screens are checked by name only.
std::string CheckBlock(const Block& block) {
  const std::string& name = block.name;
  if (name.empty() || name.size() > kNameSize) {
    return "block name \"" + name + "\" must have 1 to 30 characters";
  }
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') {
      return "block name \"" + name + "\" must be lower case";
    }
    if (static_cast<uint8_t>(c) <= ' ') {
      return "block name \"" + name + "\" holds a blank or control character";
    }
  }
  if (!IsKnownKind(name)) {
    return "block name \"" + name + "\" is of no known kind";
  }
  if (!name.starts_with(kScreenPrefix)) return "";
  const std::string& p = block.payload;
  if (p.size() < 4) return "screen \"" + name + "\" has no cells";
  const int n = GetU16(p, 0);
  const int width = static_cast<uint8_t>(p[2]);
  const int height = static_cast<uint8_t>(p[3]);
  // The comparison with the real size also catches a length that overflowed its 16 bits: 65536
  // bytes of cells store 2 in a payload of 65540.
  if (n < 1 || n > kMaxScreenLength || static_cast<size_t>(n) + 2 != p.size()) {
    return "screen \"" + name + "\" is " + std::to_string(p.size() - 2) +
           " bytes long (at most " + std::to_string(kMaxScreenLength) + ")";
  }
  if (width < 1 || width > kMaxWidth) {
    return "screen \"" + name + "\" is " + std::to_string(width) +
           " columns wide (1 to 80)";
  }
  if (height < 1 || height > kMaxHeight) {
    return "screen \"" + name + "\" is " + std::to_string(height) +
           " rows high (1 to 50)";
  }
  const size_t len = name.size();
  // Two digits at the end of a screen's name cap its height: a name ending in 25 allows 25 rows,
  // and 26 are refused. Other names have only the general limit.
  if (len >= 2 && isdigit(static_cast<unsigned char>(name[len - 2])) &&
      isdigit(static_cast<unsigned char>(name[len - 1]))) {
    const int limit = std::stoi(name.substr(len - 2));
    if (height > limit) {
      return "screen \"" + name + "\" is " + std::to_string(height) +
             " rows high, more than its name allows";
    }
  }
  return "";
}

std::string BlockBytes(std::string_view name, std::string_view payload) {
  std::string b;
  b.push_back(static_cast<char>(name.size()));
  b.append(name);
  b.append(payload);
  return b;
}

// Writes positions and names as given, neither sorted nor compared with tail. Names are cut or
// padded with zeros to kNameSize, which keeps the entries equally long, as ReadBin needs to step
// through them.
std::string BuildRaw(const std::vector<RawEntry>& entries,
                     std::string_view tail) {
  std::string out(kSignature);
  PutU16(&out, static_cast<uint16_t>(entries.size()));
  for (const RawEntry& e : entries) {
    PutU32(&out, static_cast<uint32_t>(e.position));
    std::string name = e.index_name.substr(0, kNameSize);
    name.resize(kNameSize, '\0');
    out.append(name);
  }
  out.append(tail);
  return out;
}

std::string BuildBin(const std::vector<Block>& blocks) {
  std::vector<RawEntry> entries;
  std::string tail;
  // The 1-based position right after the index. Each block adds the length of the tail so far, so
  // its position must be taken before its bytes are appended.
  const size_t first = kIndexStart + kEntrySize * blocks.size() + 1;
  for (const Block& b : blocks) {
    entries.push_back({static_cast<int32_t>(first + tail.size()), b.name});
    tail.append(BlockBytes(b.name, b.payload));
  }
  // Only the index is sorted; the blocks stay in input order and are found by position.
  std::sort(entries.begin(), entries.end(),
            [](const RawEntry& a, const RawEntry& b) {
              return a.index_name < b.index_name;
            });
  return BuildRaw(entries, tail);
}

// Blocks are returned in index order. On failure, error tells why and blocks keeps those read
// before the bad entry, so the return value has to be checked.
bool ReadBin(std::string_view bytes, std::vector<Block>* blocks,
             std::string* error) {
  blocks->clear();
  if (bytes.size() < kIndexStart) {
    *error = "shorter than the file header";
    return false;
  }
  // Read as signed: a count of 32768 or more turns negative and is refused.
  const int n = static_cast<int16_t>(GetU16(bytes, 8));
  if (n < 0 ||
      kIndexStart + kEntrySize * static_cast<size_t>(n) > bytes.size()) {
    *error = "the index runs past the end of the file";
    return false;
  }
  for (int i = 0; i < n; ++i) {
    const size_t at = kIndexStart + kEntrySize * static_cast<size_t>(i);
    const uint32_t pos = GetU32(bytes, at);
    std::string name(bytes.substr(at + 4, kNameSize));
    // A name of full length has no zero; find then returns npos, and min keeps the whole name.
    name.resize(std::min(name.find('\0'), name.size()));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (pos < 1 || pos > bytes.size()) {
      *error = "entry \"" + name + "\" points outside the file";
      return false;
    }
    const size_t start = pos - 1;
    const size_t len = static_cast<uint8_t>(bytes[start]);
    if (start + 1 + len > bytes.size()) {
      *error = "block \"" + name + "\" runs past the end of the file";
      return false;
    }
    if (bytes.substr(start + 1, len) != name) {
      *error = "block \"" + name + "\" holds another name";
      return false;
    }
    // A block ends where the next one (by position) begins.
    size_t end = bytes.size();
    // The index need not follow the order of positions, so every entry is compared. Entries that
    // share this position are passed over by the greater-than test and do not cut the block short.
    for (int j = 0; j < n; ++j) {
      const uint32_t other =
          GetU32(bytes, kIndexStart + kEntrySize * static_cast<size_t>(j));
      if (other > pos && other - 1 < end) end = other - 1;
    }
    std::string payload(bytes.substr(start + 1 + len, end - start - 1 - len));
    if (name.starts_with(kScreenPrefix)) {
      if (payload.size() < 2 || GetU16(payload, 0) + 2u > payload.size()) {
        *error = "screen \"" + name + "\" runs past its end";
        return false;
      }
      // Drops whatever follows the stated length, so a length word of 4002 keeps 4004 bytes.
      // Blocks of other kinds keep everything up to the next position.
      payload.resize(GetU16(payload, 0) + 2u);
    }
    blocks->push_back({name, payload});
  }
  return true;
}

}  // namespace vx2::rescomp
