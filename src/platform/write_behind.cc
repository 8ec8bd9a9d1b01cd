/*
 * Passes one write at a time to a worker thread through a single slot guarded by mutex_. Start
 * fills the slot and sets busy_; Run copies it, writes with the lock released, then stores the
 * error, clears busy_ and signals done_, which the callers wait on.
 */
#include "platform/write_behind.h"

namespace vx2 {

WriteBehind::~WriteBehind() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !busy_; });
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

int WriteBehind::Start(int64_t offset, const void* bytes, size_t n) {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return !busy_; });
  // Taken before the new write is handed over, so the error of this write comes back from the next
  // Start or Wait.
  const int error = error_;
  error_ = 0;
  offset_ = offset;
  bytes_ = bytes;
  n_ = n;
  busy_ = true;
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  lock.unlock();
  wake_.notify_one();
  return error;
}

int WriteBehind::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return !busy_; });
  const int error = error_;
  error_ = 0;
  return error;
}

void WriteBehind::Settle() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return !busy_; });
}

void WriteBehind::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || busy_; });
    if (!busy_) return;  // stopped with nothing to do
    const int64_t offset = offset_;
    const void* const bytes = bytes_;
    const size_t n = n_;
    lock.unlock();
    const int e = write_(offset, bytes, n);
    lock.lock();
    if (error_ == 0) error_ = e;
    busy_ = false;
    done_.notify_all();
  }
}

}  // namespace vx2
