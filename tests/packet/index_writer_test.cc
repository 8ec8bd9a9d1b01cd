#include "packet/index_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

IndexRecord RecordOf(int32_t n) {
  IndexRecord r;
  r.position = n * 100;
  r.text_length = n;
  r.main_type = static_cast<uint16_t>(n % 64 + 1);
  r.from_node = static_cast<uint16_t>(n);
  return r;
}

class IndexWriterTest : public ::testing::Test {
 protected:
  IndexWriterTest() {
    OpenRequest r;
    r.path = t.dir.File("P1.VX2");
    r.access = FileAccess::kReadWrite;
    r.create = true;
    EXPECT_EQ(t.files.Open(r, &file), 0);
  }
  std::string Held() const { return t.dir.Read("P1.VX2"); }

  test::TestApp t;
  std::unique_ptr<PlatformFile> file;
  std::vector<uint8_t> records;
};

// Records reach the file whole and in order, across many blocks written
// behind the appends; a record rewritten after its block was sent is
// rewritten in the file too; the room made on the disk ahead is given
// back.
TEST_F(IndexWriterTest, TheFileHoldsEveryRecordAsAppendedOrRewritten) {
  IndexWriter w(*file, records);
  constexpr int32_t kCount = 1200000;  // about 22 MiB: room is made
  w.Expect(int64_t{kCount} * 24);
  for (int32_t n = 1; n <= kCount; ++n) ASSERT_EQ(w.Append(RecordOf(n)), 0);
  IndexRecord changed = RecordOf(7);
  changed.flags = 4;
  ASSERT_EQ(w.Rewrite(7, changed), 0);
  ASSERT_EQ(w.Rewrite(kCount, changed), 0);
  ASSERT_EQ(w.Flush(), 0);
  const std::string held = Held();
  ASSERT_EQ(held.size(), size_t{kCount} * kIndexRecordSize);
  for (int32_t n : {1, 2, 7, 8, 55189, 600000, kCount - 1, kCount}) {
    const IndexRecord want = n == 7 || n == kCount ? changed : RecordOf(n);
    const auto at = static_cast<size_t>(n - 1) * kIndexRecordSize;
    EXPECT_EQ(held.substr(at, kIndexRecordSize),
              std::string(reinterpret_cast<const char*>(want.Bytes().data()),
                          kIndexRecordSize))
        << "record " << n;
    EXPECT_TRUE(w.Get(n).Bytes() == want.Bytes()) << "record " << n;
  }
  struct stat st;
  ASSERT_EQ(::stat(t.dir.File("P1.VX2").c_str(), &st), 0);
  EXPECT_LE(st.st_blocks * 512, st.st_size + (int64_t{1} << 20))
      << "the room not used stays with the file";
}

// Numbers outside the records are refused, and read as an empty record.
TEST_F(IndexWriterTest, RecordNumbersOutsideTheIndexAreRefused) {
  IndexWriter w(*file, records);
  w.Expect(24 * 10);
  for (int32_t n = 1; n <= 3; ++n) ASSERT_EQ(w.Append(RecordOf(n)), 0);
  for (int32_t n : {0, -1, 4, 1000000}) {
    EXPECT_EQ(w.Rewrite(n, RecordOf(9)), err::kBadRecordNumber) << n;
    EXPECT_TRUE(w.Get(n).Bytes() == IndexRecord{}.Bytes()) << n;
  }
  EXPECT_TRUE(w.Get(3).Bytes() == RecordOf(3).Bytes());
}

// A full disk shows in the call that meets it or in a later one, and
// never as success at the end.
TEST_F(IndexWriterTest, AFullDiskIsReported) {
  // A block is the first whole record at or past 1 MiB.
  constexpr int64_t kBlock = (((int64_t{1} << 20) + 18) / 19) * 19;
  // The last: every block fits, the rest at the end does not.
  for (const int64_t budget :
       {int64_t{0}, int64_t{100}, kBlock + 5, 3 * kBlock + 100}) {
    t.files.DiskFullAfter(budget);
    records.clear();
    IndexWriter w(*file, records);
    w.Expect(int64_t{200000} * 24);
    int error = 0;
    for (int32_t n = 1; n <= 200000 && error == 0; ++n) {
      error = w.Append(RecordOf(n));
    }
    const int last = w.Flush();
    EXPECT_EQ(error != 0 ? error : last, err::kDiskFull) << budget;
    t.files.Clear();
    t.files.DiskFullAfter(-1);
  }
  // A record rewritten in the file meets the full disk too.
  records.clear();
  IndexWriter w(*file, records);
  w.Expect(int64_t{100000} * 24);
  for (int32_t n = 1; n <= 100000; ++n) ASSERT_EQ(w.Append(RecordOf(n)), 0);
  t.files.DiskFullAfter(0);
  EXPECT_EQ(w.Rewrite(1, RecordOf(5)), err::kDiskFull);
  t.files.DiskFullAfter(-1);
}

}  // namespace
}  // namespace vx2
