#include "packet/packet_window.h"

#include <algorithm>
#include <cstring>

#include "platform/error_numbers.h"

namespace vx2 {

PacketWindow::PacketWindow(PlatformFile& file, int64_t length,
                           size_t window_size, int64_t far_ahead)
    : file_(file), length_(length), far_ahead_(far_ahead), buf_(window_size) {}

int PacketWindow::Fill(int64_t offset, size_t n) {
  if (n > buf_.size()) buf_.resize(n);
  // Past a big item only the piece at the new position is read.
  const size_t span = offset - asked_ > far_ahead_
                          ? std::min(std::max(n, kPieceSize), buf_.size())
                          : buf_.size();
  start_ = offset;
  valid_ = 0;
  const int64_t in_file = std::max<int64_t>(0, length_ - offset);
  const size_t want = static_cast<size_t>(
      std::min<int64_t>(in_file, static_cast<int64_t>(span)));
  size_t have = 0;
  while (have < want) {
    size_t got = 0;
    const int e = file_.ReadAt(offset + static_cast<int64_t>(have),
                               buf_.data() + have, want - have, &got);
    if (e != err::kNone) return e;
    if (got == 0) break;  // the file is shorter than it was
    have += got;
  }
  // Past the end of the file the window reads zeros.
  const size_t end = std::max(have, n);
  std::memset(buf_.data() + have, 0, end - have);
  valid_ = end;
  return err::kNone;
}

int PacketWindow::Write(int64_t position, const uint8_t* bytes, size_t n) {
  const int64_t offset = position - 1;
  if (const int e = file_.WriteAt(offset, bytes, n); e != err::kNone) {
    return e;
  }
  length_ = std::max(length_, offset + static_cast<int64_t>(n));
  // Keep the window what the file holds.
  const int64_t lo = std::max(offset, start_);
  const int64_t hi = std::min(offset + static_cast<int64_t>(n),
                              start_ + static_cast<int64_t>(valid_));
  if (lo < hi) {
    std::memcpy(buf_.data() + (lo - start_), bytes + (lo - offset),
                static_cast<size_t>(hi - lo));
  }
  return err::kNone;
}

}  // namespace vx2
