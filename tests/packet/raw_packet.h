// Packet bytes for tests, written field by field at the offsets of the
// item header, independent of the program's own encoder.
#ifndef VX2_TESTS_PACKET_RAW_PACKET_H_
#define VX2_TESTS_PACKET_RAW_PACKET_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vx2::test {

inline void PutLe(std::string& s, size_t at, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) {
    s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
}

inline uint64_t GetLe(const std::string& s, size_t at, int width) {
  uint64_t v = 0;
  for (int i = 0; i < width; ++i) {
    v |= static_cast<uint64_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  }
  return v;
}

// One item. By default a valid plain item from 1@1 to node 5 (main type 2).
struct RawItem {
  uint16_t to_node = 5;
  uint16_t to_user = 0;
  uint16_t from_node = 1;
  uint16_t from_user = 1;
  uint16_t main_type = 2;
  uint16_t minor_type = 0;
  int16_t dest_count = 0;  // taken from dests unless forced
  bool force_count = false;
  uint32_t stamp = 0;
  int32_t text_length = 0;  // taken from text unless forced
  bool force_length = false;
  uint16_t method = 0;
  std::vector<uint16_t> dests;
  std::string text = "hello";

  std::string Header() const {
    std::string h(24, '\0');
    PutLe(h, 0, to_node, 2);
    PutLe(h, 2, to_user, 2);
    PutLe(h, 4, from_node, 2);
    PutLe(h, 6, from_user, 2);
    PutLe(h, 8, main_type, 2);
    PutLe(h, 10, minor_type, 2);
    PutLe(h, 12,
          static_cast<uint16_t>(
              force_count ? dest_count : static_cast<int16_t>(dests.size())),
          2);
    PutLe(h, 14, stamp, 4);
    PutLe(h, 18,
          static_cast<uint32_t>(
              force_length ? text_length : static_cast<int32_t>(text.size())),
          4);
    PutLe(h, 22, method, 2);
    return h;
  }
  std::string Bytes() const {
    std::string b = Header();
    for (uint16_t d : dests) {
      b.push_back(static_cast<char>(d & 0xFF));
      b.push_back(static_cast<char>(d >> 8));
    }
    return b + text;
  }
};

inline std::string Join(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) out += p;
  return out;
}

// The header a recovery writes: host node both ways, main type 65535.
inline std::string BlankedHeader(uint16_t host, int32_t text_length,
                                 uint32_t stamp) {
  RawItem b;
  b.to_node = host;
  b.from_node = host;
  b.from_user = 0;
  b.main_type = 65535;
  b.stamp = stamp;
  b.text_length = text_length;
  b.force_length = true;
  b.text.clear();
  return b.Header();
}

// Bytes that hold no valid header at any position.
inline std::string Junk(size_t n) { return std::string(n, '\x7F'); }

}  // namespace vx2::test

#endif  // VX2_TESTS_PACKET_RAW_PACKET_H_
