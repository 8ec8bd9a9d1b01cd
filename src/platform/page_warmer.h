// Makes fresh memory resident ahead of the code that is about to fill it,
// on a thread of its own. The first write to each page of fresh memory
// otherwise stops the writer for a page fault: filling the item index of
// a packet of small items took half as long again on the first load of a
// process as on a later one, which finds its pages resident.
//
// The warmer writes a zero byte into each page of memory that the writer
// has not reached yet (memory that holds nothing anyone reads); the writer
// says how far it may go before it next calls, and the warmer never
// touches memory below that.
#ifndef VX2_PLATFORM_PAGE_WARMER_H_
#define VX2_PLATFORM_PAGE_WARMER_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vx2 {

class PageWarmer {
 public:
  PageWarmer() = default;
  PageWarmer(const PageWarmer&) = delete;
  PageWarmer& operator=(const PageWarmer&) = delete;
  // Waits for the page in hand.
  ~PageWarmer() { Stop(); }

  // The writer of the memory at `base` writes only below `base +
  // writer_end` until its next call, and asks for the pages up to `base +
  // warm_end` to be made resident. Returns once the warmer keeps off the
  // writer's part; a new base starts anew.
  void Advance(uint8_t* base, size_t writer_end, size_t warm_end);
  // Waits for the page in hand and forgets the rest.
  void Stop();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;  // the warmer: more to do, or stop
  std::condition_variable done_;  // the writer: a step is over
  std::thread thread_;
  uint8_t* base_ = nullptr;
  size_t writer_end_ = 0;  // the warmer keeps below this untouched
  size_t warmed_ = 0;      // resident from writer_end_ up to here
  size_t warm_end_ = 0;    // asked for up to here
  bool busy_ = false;      // a step is under way, from warmed_ on
  size_t busy_end_ = 0;
  bool stop_ = false;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_PAGE_WARMER_H_
