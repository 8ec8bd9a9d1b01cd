// A large read window over the packet file for the pre-scan: one read per
// window instead of one per item or per tested position. A position far
// ahead of the last one asked for (past a big item) gets only the bytes
// of a header read there: reading the bytes in between would cost more
// than the call. Writes go to the file at once and into the window, so
// what the scan reads is always what the file holds.
#ifndef VX2_PACKET_PACKET_WINDOW_H_
#define VX2_PACKET_PACKET_WINDOW_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/file_services.h"

namespace vx2 {

class PacketWindow {
 public:
  static constexpr size_t kDefaultSize = size_t{128} << 10;
  // From how far past the last position asked for a read takes only the
  // piece at the new position: above about 10 KiB, reading one header
  // (a system call) costs less than copying the bytes up to it, on 2 cores
  // as on 15.
  static constexpr int64_t kDefaultFarAhead = int64_t{12} << 10;
  // What such a read takes: a header, a short list and a subtype name.
  static constexpr size_t kPieceSize = 64;
  // A distance that no position is ahead by: the window only.
  static constexpr int64_t kNeverFar = INT64_MAX;

  PacketWindow(PlatformFile& file, int64_t length,
               size_t window_size = kDefaultSize,
               int64_t far_ahead = kDefaultFarAhead);

  int64_t Length() const { return length_; }

  // Makes n bytes from a position (counted from 1) readable; bytes past the
  // end of the file read as zero. *data points at the position, *avail is
  // how many bytes from there the window holds (at least n). Returns an
  // error number.
  int Span(int64_t position, size_t n, const uint8_t** data, size_t* avail) {
    const int64_t offset = position - 1;
    if (offset < start_ || offset + static_cast<int64_t>(n) >
                               start_ + static_cast<int64_t>(valid_)) {
      if (const int e = Fill(offset, n); e != 0) return e;
    }
    asked_ = offset;
    const size_t at = static_cast<size_t>(offset - start_);
    *data = buf_.data() + at;
    *avail = valid_ - at;
    return 0;
  }
  // The same, when only the n bytes are wanted.
  int Fetch(int64_t position, size_t n, const uint8_t** data) {
    size_t avail = 0;
    return Span(position, n, data, &avail);
  }
  // Writes bytes at a position; a write past the end lengthens the file.
  int Write(int64_t position, const uint8_t* bytes, size_t n);

 private:
  int Fill(int64_t offset, size_t n);

  PlatformFile& file_;
  int64_t length_;
  int64_t far_ahead_;
  std::vector<uint8_t> buf_;
  int64_t start_ = 0;  // 0-based file offset of buf_[0]
  size_t valid_ = 0;   // bytes of buf_ that hold the file (or zero padding)
  int64_t asked_ = 0;  // 0-based offset of the last position asked for
};

}  // namespace vx2

#endif  // VX2_PACKET_PACKET_WINDOW_H_
