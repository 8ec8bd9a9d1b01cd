// Another process that holds a file locked, the way the BBS's programs do:
// a child process takes a whole-file open-file-description lock (or a BSD
// flock, as other Linux programs do) and keeps it until the holder is
// destroyed.
#ifndef VX2_TESTS_SUPPORT_LOCK_HOLDER_H_
#define VX2_TESTS_SUPPORT_LOCK_HOLDER_H_

#include <string>

namespace vx2::test {

enum class LockKind { kRecord, kFlock };

class LockHolder {
 public:
  // Starts the child and waits until it holds the lock (or failed to).
  LockHolder(const std::string& path, bool exclusive,
             LockKind kind = LockKind::kRecord);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  // Whether the child got the lock.
  bool holding() const { return holding_; }

 private:
  int pid_ = -1;
  int release_fd_ = -1;  // closing it lets the child end
  bool holding_ = false;
};

// Whether another process could lock the whole file now (it lets go at
// once).
bool OtherProcessCanLock(const std::string& path, bool exclusive,
                         LockKind kind = LockKind::kRecord);

}  // namespace vx2::test

#endif  // VX2_TESTS_SUPPORT_LOCK_HOLDER_H_
