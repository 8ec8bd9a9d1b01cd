#include "platform/page_warmer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "platform/quiet_thread.h"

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
  stop_ = false;
  if (!thread_.joinable()) {
    try {
      thread_ = QuietThread([this] { Run(); });
    } catch (const std::system_error&) {
      return;  // no thread to be had: the writer finds its pages itself
    }
  }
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
    uint8_t* const base = base_;
    // A step ends on a page boundary, so that the page across it is the
    // next step's first.
    const uintptr_t at = reinterpret_cast<uintptr_t>(base);
    const size_t to =
        std::min(warm_end_, ((at + from + kStepBytes) & ~(page - 1)) - at);
    busy_ = true;
    lock.unlock();
    // The pages that lie wholly inside the step, made resident and
    // writable in one call. A system without the call makes none: the
    // writer then finds its pages itself, as without a warmer. A byte
    // written into the pages instead would race with the writer once it
    // catches up with the step.
    const uintptr_t first = (at + from + page - 1) & ~(page - 1);
    const uintptr_t end = (at + to) & ~(page - 1);
    if (first < end) {
      ::madvise(reinterpret_cast<void*>(first), end - first,
                MADV_POPULATE_WRITE);
    }
    lock.lock();
    busy_ = false;
    warmed_ = std::max(warmed_, to);
    done_.notify_all();
  }
}

}  // namespace vx2
