// One write at a time carried out on a thread of its own, so that the
// code that produced the bytes goes on while the system copies them into
// the file: the pre-scan fills the item index faster than the file system
// takes it in blocks. The bytes of a write must stay as they are until it
// is over.
#ifndef VX2_PLATFORM_WRITE_BEHIND_H_
#define VX2_PLATFORM_WRITE_BEHIND_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace vx2 {

class WriteBehind {
 public:
  // How a write is carried out: offset, bytes, count; an error number.
  using WriteFn = std::function<int(int64_t, const void*, size_t)>;

  explicit WriteBehind(WriteFn write) : write_(std::move(write)) {}
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;
  // Waits for the write in hand.
  ~WriteBehind();

  // Waits for the write before this one, then starts this one. Returns the
  // error of an earlier write that no call has returned yet, 0 when none.
  int Start(int64_t offset, const void* bytes, size_t n);
  // Waits for the write in hand; its error, or one no call has returned.
  int Wait();
  // Waits for the write in hand and keeps its error for a later call.
  void Settle();

 private:
  void Run();

  WriteFn write_;
  std::mutex mutex_;
  std::condition_variable wake_;  // the thread: a write to do, or stop
  std::condition_variable done_;  // the caller: the write is over
  std::thread thread_;
  int64_t offset_ = 0;
  const void* bytes_ = nullptr;
  size_t n_ = 0;
  bool busy_ = false;  // a write is to do or under way
  bool stop_ = false;
  int error_ = 0;  // the first error not returned yet
};

}  // namespace vx2

#endif  // VX2_PLATFORM_WRITE_BEHIND_H_
