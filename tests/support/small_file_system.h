// A small real file system (tmpfs) mounted for a test that fills a disk;
// unmounted on the way out, whatever happens. Mounting needs root: a test
// skips with its reason when mounted() is false.
#ifndef VX2_TESTS_SUPPORT_SMALL_FILE_SYSTEM_H_
#define VX2_TESTS_SUPPORT_SMALL_FILE_SYSTEM_H_

#include <sys/mount.h>

#include <filesystem>
#include <string>

namespace vx2::test {

class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& where, const std::string& size)
      : where_(where) {
    std::filesystem::create_directories(where);
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0,
                       ("size=" + size).c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string where_;
  bool mounted_ = false;
};

}  // namespace vx2::test

#endif  // VX2_TESTS_SUPPORT_SMALL_FILE_SYSTEM_H_
