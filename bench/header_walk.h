// What reading a packet can reach at best, as the peers of the pre-scan:
// a walk over the item headers that does nothing but step from each
// header to the next by its length. Each header's position depends on the
// last length, so for small items this is the limit of any pre-scan; for
// big items the walk that reads only the headers shows what skipping the
// bytes between them can gain.
#ifndef VX2_BENCH_HEADER_WALK_H_
#define VX2_BENCH_HEADER_WALK_H_

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vx2::bench {

// The bytes from one header to the next.
inline int64_t ItemBytes(const uint8_t* header) {
  int16_t dest_count = 0;
  int32_t text_length = 0;
  std::memcpy(&dest_count, header + 12, 2);
  std::memcpy(&text_length, header + 18, 4);
  const int64_t size = 24 + 2 * int64_t{dest_count} + text_length;
  return size < 24 ? 24 : size;
}

// Reads the file in windows of `window` bytes (a new window starts at the
// first header that the last one does not hold whole); returns the number
// of headers stepped over.
inline int64_t WalkWindows(const std::string& path, size_t window) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  std::vector<uint8_t> buf(window);
  int64_t items = 0, start = 0, held = 0, at = 0;
  for (;;) {
    if (at + 24 > start + held) {
      const ssize_t got = ::pread(fd, buf.data(), window, at);
      if (got < 24) break;
      start = at;
      held = got;
    }
    at += ItemBytes(buf.data() + (at - start));
    ++items;
  }
  ::close(fd);
  return items;
}

// Reads each header alone, one pread each; returns the number of headers.
inline int64_t WalkHeaders(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  uint8_t header[24];
  int64_t items = 0, at = 0;
  while (::pread(fd, header, sizeof header, at) == 24) {
    at += ItemBytes(header);
    ++items;
  }
  ::close(fd);
  return items;
}

}  // namespace vx2::bench

#endif  // VX2_BENCH_HEADER_WALK_H_
