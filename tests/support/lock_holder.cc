/*
 * Forks children that lock a file, wait for it or append to it, and searches /proc/locks for
 * holders and waiters. A LockHolder and its child talk over two pipes: a byte on the first tells
 * whether the lock was got, and end of file on the second lets the child exit, which drops the
 * lock. The appending children come back as bare process ids, for the caller to wait for.
 */
#include "support/lock_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace vx2::test {
namespace {

// In the child: only async-signal-safe calls until _exit.
bool LockInChild(const std::string& path, bool exclusive,
                 LockKind kind = LockKind::kRecord) {
  // The descriptor stays open on return, as closing it would drop the lock. A record write lock
  // needs a descriptor open for writing, hence O_RDWR.
  const int fd = ::open(path.c_str(), exclusive ? O_RDWR : O_RDONLY);
  if (fd < 0) return false;
  if (kind == LockKind::kFlock) {
    return ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
  }
  struct flock fl = {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  // Length 0 reaches to the end of the file, however far it grows.
  fl.l_len = 0;
  return ::fcntl(fd, kind == LockKind::kPosix ? F_SETLK : F_OFD_SETLK, &fl) ==
         0;
}

// In the child: waits for an exclusive lock of the kind on the open file.
bool WaitForLock(int fd, LockKind kind) {
  if (kind == LockKind::kFlock) return ::flock(fd, LOCK_EX) == 0;
  // The zeroed fields mean the whole file, and an open-file-description lock demands l_pid 0.
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  return ::fcntl(fd, kind == LockKind::kPosix ? F_SETLKW : F_OFD_SETLKW, &fl) ==
         0;
}

// Whether the kernel's table of locks has a line on the file that waits
// (`waiting`) or holds.
bool LockLineOn(const std::string& path, bool waiting) {
  struct stat st = {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // By its inode only: on some file systems the table's device is not the
  // one stat tells.
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  std::ifstream in("/proc/locks");
  const std::string locks((std::istreambuf_iterator<char>(in)),
                          std::istreambuf_iterator<char>());
  for (size_t at = 0; at < locks.size();) {
    size_t end = locks.find('\n', at);
    if (end == std::string::npos) end = locks.size();
    const std::string line = locks.substr(at, end - at);
    // The colon and the space fence the number in: ":12 " matches neither inode 112 nor 123.
    if (line.find(inode) != std::string::npos &&
        (line.find("->") != std::string::npos) == waiting) {
      return true;
    }
    at = end + 1;
  }
  return false;
}

}  // namespace

LockHolder::LockHolder(const std::string& path, bool exclusive, LockKind kind) {
  int ready[2];
  int release[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(release) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  const pid_t pid = ::fork();
  // The child closes its copy of the release pipe's write end; with that open, its own read would
  // never see end of file.
  if (pid == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    const char ok = LockInChild(path, exclusive, kind) ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    char c;
    (void)!::read(release[0], &c, 1);  // returns when the parent closes
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_fd_ = release[1];
  pid_ = pid;
  char ok = 'n';
  // A child that dies before writing gives 0 bytes here, and a failed fork skips the read, so
  // holding_ stays false.
  if (pid > 0 && ::read(ready[0], &ok, 1) == 1) holding_ = ok == 'y';
  ::close(ready[0]);
}

LockHolder::~LockHolder() {
  // Closing comes before waiting: the child exits only after its read returns, so the other order
  // would hang.
  if (release_fd_ >= 0) ::close(release_fd_);
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

bool OtherProcessCanLock(const std::string& path, bool exclusive,
                         LockKind kind) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(LockInChild(path, exclusive, kind) ? 0 : 1);
  if (pid < 0) return false;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

pid_t StartAppender(const std::string& path, const fixture::Bytes& item,
                    int ready) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  for (int round = 0; round < 8; ++round) {
    const int fd = ::open(path.c_str(), O_RDWR);
    if (fd < 0) ::_exit(2);
    if (round == 0) (void)!::write(ready, "r", 1);
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLKW, &fl) != 0) ::_exit(3);
    struct stat locked = {}, named = {};
    // While this process waited, the name may have passed to another file, and an append to the
    // old one would not be seen under the name. Exit status 5 means that all eight rounds failed
    // this check.
    if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
        locked.st_ino == named.st_ino && locked.st_dev == named.st_dev) {
      const bool ok = ::pwrite(fd, item.data(), item.size(), locked.st_size) ==
                      static_cast<ssize_t>(item.size());
      ::_exit(ok ? 0 : 4);
    }
    ::close(fd);
  }
  ::_exit(5);
}

pid_t StartNetworkProgram(const std::string& path, const fixture::Bytes& item,
                          LockKind kind, int64_t delay_us) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (delay_us > 0) ::usleep(static_cast<useconds_t>(delay_us));
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) ::_exit(2);
  if (!WaitForLock(fd, kind)) ::_exit(3);
  struct stat st = {};
  // The size is read under the lock, so bytes appended by an earlier holder are counted.
  if (::fstat(fd, &st) != 0) ::_exit(4);
  const bool ok = ::pwrite(fd, item.data(), item.size(), st.st_size) ==
                  static_cast<ssize_t>(item.size());
  ::_exit(ok ? 0 : 5);
}

bool SomeoneWaitsFor(const std::string& path) { return LockLineOn(path, true); }

bool SomeoneHolds(const std::string& path) { return LockLineOn(path, false); }

}  // namespace vx2::test
