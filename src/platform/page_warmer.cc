#include "platform/page_warmer.h"

#include <unistd.h>

#include <algorithm>

namespace vx2 {
namespace {

// Memory made resident by one step: small, so that the writer seldom
// waits for one.
constexpr size_t kStepBytes = size_t{256} << 10;

uintptr_t PageSize() {
  static const uintptr_t size = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

void PageWarmer::Advance(uint8_t* base, size_t writer_end, size_t warm_end) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (base != base_) {
    // A step on the old memory ends before the new base is taken.
    done_.wait(lock, [this] { return !busy_; });
    base_ = base;
    warmed_ = warm_end_ = writer_end_ = 0;
  }
  writer_end_ = std::max(writer_end_, writer_end);
  warmed_ = std::max(warmed_, writer_end_);
  warm_end_ = std::max(warm_end_, warm_end);
  // A step inside the writer's part ends first.
  done_.wait(lock, [this] { return !busy_ || busy_end_ <= writer_end_; });
  stop_ = false;
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  lock.unlock();
  wake_.notify_one();
}

void PageWarmer::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  base_ = nullptr;
  warmed_ = warm_end_ = writer_end_ = 0;
}

void PageWarmer::Run() {
  const uintptr_t page = PageSize();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || warmed_ < warm_end_; });
    if (stop_) return;
    const size_t from = warmed_;
    const size_t to = std::min(warm_end_, from + kStepBytes);
    uint8_t* const base = base_;
    busy_ = true;
    busy_end_ = to;
    lock.unlock();
    // One byte of each page that lies wholly inside the step: the pages at
    // its ends may hold the writer's bytes.
    const uintptr_t at = reinterpret_cast<uintptr_t>(base);
    for (uintptr_t p = (at + from + page - 1) & ~(page - 1);
         p + page <= at + to; p += page) {
      *reinterpret_cast<volatile uint8_t*>(p) = 0;
    }
    lock.lock();
    busy_ = false;
    warmed_ = std::max(warmed_, to);
    done_.notify_all();
  }
}

}  // namespace vx2
