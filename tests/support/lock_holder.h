// Other processes that use a file's locks the way the BBS's programs do: a
// child process that takes a whole-file open-file-description lock (or a
// BSD flock, as other Linux programs do) and keeps it until the holder is
// destroyed; one that waits for the lock and then appends; and what the
// kernel's table of locks tells about a file.
#ifndef VX2_TESTS_SUPPORT_LOCK_HOLDER_H_
#define VX2_TESTS_SUPPORT_LOCK_HOLDER_H_

#include <sys/types.h>

#include <string>

#include "fixtures/bytes.h"

namespace vx2::test {

// kRecord: an open-file-description lock; kPosix: a classic POSIX record
// lock (F_SETLK), owned by the process; kFlock: a BSD flock.
enum class LockKind { kRecord, kPosix, kFlock };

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

// Another program that waits for the file's lock as the network software
// does (blocking), then checks that the name still names the file it
// locked (opening it again when not) and appends `item`. It writes one
// byte to `ready` just before it starts to wait. Its exit status is 0 when
// it appended.
pid_t StartAppender(const std::string& path, const fixture::Bytes& item,
                    int ready);

// The network software as it appends to a packet: after `delay_us`
// microseconds it opens the packet once, waits for its whole-file lock of
// the given kind, appends `item` at the end of the file it opened (it
// never opens the name again) and lets go. Its exit status is 0 when it
// appended.
pid_t StartNetworkProgram(const std::string& path, const fixture::Bytes& item,
                          LockKind kind, int64_t delay_us);

// Whether some process waits for a lock on the file (the kernel's table of
// locks marks waiters with "->").
bool SomeoneWaitsFor(const std::string& path);
// Whether some process holds a lock on the file.
bool SomeoneHolds(const std::string& path);

}  // namespace vx2::test

#endif  // VX2_TESTS_SUPPORT_LOCK_HOLDER_H_
