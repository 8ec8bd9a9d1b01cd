#include "platform/page_warmer.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace vx2 {
namespace {

// Fresh memory of a number of pages, and which of them are resident.
class FreshPages {
 public:
  explicit FreshPages(size_t pages)
      : page_(static_cast<size_t>(::sysconf(_SC_PAGESIZE))),
        size_(pages * page_),
        base_(
            static_cast<uint8_t*>(::mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {
  }
  ~FreshPages() { ::munmap(base_, size_); }
  uint8_t* base() const { return base_; }
  size_t page() const { return page_; }
  std::vector<bool> Resident() const {
    std::vector<unsigned char> in(size_ / page_);
    ::mincore(base_, size_, in.data());
    std::vector<bool> out;
    for (unsigned char c : in) out.push_back((c & 1) != 0);
    return out;
  }
  // Waits (a few seconds at most) until the pages [from, to) are resident.
  bool WaitResident(size_t from, size_t to) const {
    for (int i = 0; i < 500; ++i) {
      const std::vector<bool> r = Resident();
      bool all = true;
      for (size_t p = from; p < to; ++p) all = all && r[p];
      if (all) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  size_t page_;
  size_t size_;
  uint8_t* base_;
};

// The warmer makes the pages from the writer's end to the end asked for
// resident, the pages wholly inside only, and never changes a byte: not
// of the pages it warms, nor of those the writer fills meanwhile.
TEST(PageWarmerTest, WarmsThePagesAheadAndChangesNoByte) {
  FreshPages m(256);
  ASSERT_NE(m.base(), MAP_FAILED);
  const size_t page = m.page();
  if (::madvise(m.base(), page, MADV_POPULATE_WRITE) != 0) {
    GTEST_SKIP() << "the system cannot make pages resident ahead";
  }
  ::madvise(m.base(), page, MADV_DONTNEED);
  PageWarmer warmer;
  // The writer fills the first three pages and a bit; pages 4 to 99 and
  // a bit of page 100 are asked for.
  std::memset(m.base(), 0xAB, 3 * page + 10);
  warmer.Advance(m.base(), 3 * page + 10, 100 * page + 7);
  ASSERT_TRUE(m.WaitResident(4, 100));
  std::vector<bool> resident = m.Resident();
  for (size_t p = 100; p < resident.size(); ++p) {
    EXPECT_FALSE(resident[p]) << "page " << p << " was not asked for";
  }

  // The writer goes on into the warmed pages while more are warmed.
  size_t filled = 3 * page + 10;
  while (filled < 200 * page) {
    warmer.Advance(m.base(), filled + 7 * page,
                   std::min(filled + 60 * page, 256 * page));
    std::memset(m.base() + filled, 0xCD, 7 * page);
    filled += 7 * page;
  }
  warmer.Stop();
  for (size_t i = 0; i < 256 * page; ++i) {
    const uint8_t want = i < 3 * page + 10 ? 0xAB : i < filled ? 0xCD : 0;
    ASSERT_EQ(m.base()[i], want) << i;
  }
}

// The writer may take over pages the warmer is still at: they keep every
// byte it writes.
TEST(PageWarmerTest, TheWriterMayOvertakeTheWarmer) {
  for (int round = 0; round < 50; ++round) {
    FreshPages m(128);
    const size_t page = m.page();
    PageWarmer warmer;
    warmer.Advance(m.base(), 0, 128 * page);
    warmer.Advance(m.base(), 128 * page, 128 * page);
    std::memset(m.base(), 0xEE, 128 * page);
    warmer.Stop();
    for (size_t i = 0; i < 128 * page; ++i) {
      ASSERT_EQ(m.base()[i], 0xEE) << "round " << round << ", byte " << i;
    }
  }
}

// A new base starts anew: the old memory is left once its step is over.
TEST(PageWarmerTest, ANewBaseStartsAnew) {
  FreshPages a(64);
  FreshPages b(64);
  const size_t page = a.page();
  if (::madvise(a.base(), page, MADV_POPULATE_WRITE) != 0) {
    GTEST_SKIP() << "the system cannot make pages resident ahead";
  }
  ::madvise(a.base(), page, MADV_DONTNEED);
  PageWarmer warmer;
  warmer.Advance(a.base(), 0, 8 * page);
  ASSERT_TRUE(a.WaitResident(0, 8));
  warmer.Advance(b.base(), 2 * page, 20 * page);
  ASSERT_TRUE(b.WaitResident(2, 20));
  EXPECT_FALSE(b.Resident()[1]);
  EXPECT_FALSE(a.Resident()[9]);
}

}  // namespace
}  // namespace vx2
