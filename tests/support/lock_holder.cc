#include "support/lock_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vx2::test {
namespace {

// In the child: only async-signal-safe calls until _exit.
bool LockInChild(const std::string& path, bool exclusive,
                 LockKind kind = LockKind::kRecord) {
  const int fd = ::open(path.c_str(), exclusive ? O_RDWR : O_RDONLY);
  if (fd < 0) return false;
  if (kind == LockKind::kFlock) {
    return ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
  }
  struct flock fl = {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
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
  if (pid > 0 && ::read(ready[0], &ok, 1) == 1) holding_ = ok == 'y';
  ::close(ready[0]);
}

LockHolder::~LockHolder() {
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

}  // namespace vx2::test
