#include "platform/posix_file_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>

#include "platform/error_numbers.h"

namespace vx2 {
namespace {

int LastError() { return ErrorFromErrno(errno); }

// File systems whose client builds flock out of the same byte-range locks
// as the open-file-description lock: there a flock beside it would collide
// with the process's own lock, and it adds nothing the other does not.
bool FlockIsEmulated(int fd) {
  constexpr long kNfs = 0x6969;
  constexpr long kCifs = 0xFF534D42;
  constexpr long kSmb2 = 0xFE534D42;
  constexpr long kSmb = 0x517B;
  struct statfs fs;
  if (::fstatfs(fd, &fs) != 0) return false;
  const long type = static_cast<long>(fs.f_type);
  return type == kNfs || type == kCifs || type == kSmb2 || type == kSmb;
}

// copy_file_range errors that mean "not offered here" rather than a fault:
// other file systems, a kernel without it, a file kind it does not take.
bool CopyRefused(int e) {
  return e == EXDEV || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP ||
         e == ENOTSUP || e == EBADF || e == ETXTBSY || e == EPERM;
}

class PosixFile : public PlatformFile {
 public:
  // `st` is what fstat told of the descriptor when it was opened: which
  // file it is and its kind never change while it is open.
  PosixFile(int fd, const struct stat& st)
      : fd_(fd),
        key_{static_cast<uint64_t>(st.st_dev),
             static_cast<uint64_t>(st.st_ino)},
        regular_(S_ISREG(st.st_mode)) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  int ReadAt(int64_t offset, void* buf, size_t n, size_t* got) override {
    size_t done = 0;
    while (done < n) {
      const ssize_t r = ::pread(fd_, static_cast<char*>(buf) + done, n - done,
                                offset + static_cast<off_t>(done));
      if (r < 0) {
        if (errno == EINTR) continue;
        *got = done;
        return LastError();
      }
      if (r == 0) break;
      done += static_cast<size_t>(r);
    }
    *got = done;
    return 0;
  }

  int WriteAt(int64_t offset, const void* buf, size_t n) override {
    size_t done = 0;
    while (done < n) {
      const ssize_t r = ::pwrite(fd_, static_cast<const char*>(buf) + done,
                                 n - done, offset + static_cast<off_t>(done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return LastError();
      }
      // A write that takes nothing would loop for ever.
      if (r == 0) return err::kDeviceFault;
      done += static_cast<size_t>(r);
    }
    return 0;
  }

  int WriteGathered(int64_t offset, const ByteSpan* pieces,
                    size_t count) override {
    constexpr size_t kMaxPieces = 1024;  // IOV_MAX on Linux
    struct iovec iov[kMaxPieces];
    size_t next = 0;
    size_t skip = 0;  // bytes of pieces[next] already written
    while (next < count) {
      size_t n = 0;
      size_t bytes = 0;
      for (size_t i = next; i < count && n < kMaxPieces; ++i, ++n) {
        const size_t from = i == next ? skip : 0;
        iov[n].iov_base =
            const_cast<char*>(static_cast<const char*>(pieces[i].data) + from);
        iov[n].iov_len = pieces[i].size - from;
        bytes += iov[n].iov_len;
      }
      const ssize_t r = ::pwritev(fd_, iov, static_cast<int>(n), offset);
      if (r < 0) {
        if (errno == EINTR) continue;
        return LastError();
      }
      if (r == 0 && bytes > 0) return err::kDeviceFault;
      offset += r;
      // Past the pieces that went whole, into the one that went in part.
      size_t left = static_cast<size_t>(r);
      while (next < count && left >= pieces[next].size - skip) {
        left -= pieces[next].size - skip;
        skip = 0;
        ++next;
      }
      skip += left;
    }
    return 0;
  }

  int Length(int64_t* length) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return LastError();
    *length = st.st_size;
    return 0;
  }

  int Truncate(int64_t length) override {
    return ::ftruncate(fd_, length) == 0 ? 0 : LastError();
  }

  int Sync() override { return ::fsync(fd_) == 0 ? 0 : LastError(); }
  // Any failure here shows again, and counts, at the Sync that follows.
  void StartWriteBack(int64_t offset, int64_t length) override {
    ::sync_file_range(fd_, offset, length, SYNC_FILE_RANGE_WRITE);
  }

  int Lock(bool exclusive) override {
    const int e = SetLock(exclusive ? F_WRLCK : F_RDLCK);
    if (e != 0) return e;
    if (FlockIsEmulated(fd_)) return 0;
    if (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
      flocked_ = true;
      return 0;
    }
    if (errno != EWOULDBLOCK) return 0;  // not offered: the other lock holds
    SetLock(F_UNLCK);
    return err::kPermissionDenied;
  }
  // The last close of a descriptor drops its record lock and its flock
  // before close returns; the program never shares its descriptors.
  bool CloseUnlocks() const override { return fd_ >= 0; }
  int Unlock() override {
    if (flocked_) ::flock(fd_, LOCK_UN);
    flocked_ = false;
    return SetLock(F_UNLCK);
  }

  bool Regular() override { return regular_; }

  FileKey Key() override { return key_; }

  int CopyFrom(PlatformFile& source, int64_t source_offset, int64_t offset,
               int64_t n, int64_t* copied) override {
    *copied = 0;
    const auto* from = dynamic_cast<const PosixFile*>(&source);
    if (from == nullptr) return 0;
    loff_t in = source_offset;
    loff_t out = offset;
    while (*copied < n) {
      const ssize_t r = ::copy_file_range(from->fd_, &in, fd_, &out,
                                          static_cast<size_t>(n - *copied), 0);
      if (r < 0) {
        if (errno == EINTR) continue;
        return CopyRefused(errno) ? 0 : LastError();
      }
      if (r == 0) break;  // the source ends, or the copy is not offered
      *copied += r;
    }
    return 0;
  }

  bool Attributes(FileAttributes* out) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return false;
    out->mode = static_cast<uint32_t>(st.st_mode) & 07777;
    out->owner = st.st_uid;
    out->group = st.st_gid;
    return true;
  }

  int SetAttributes(const FileAttributes& a) override {
    // Owner and group first: a change of owner clears the set-id bits,
    // which the permission bits then give back. Without the right to give
    // the file away, the group alone, and failing that neither.
    if (::fchown(fd_, a.owner, a.group) != 0 &&
        ::fchown(fd_, static_cast<uid_t>(-1), a.group) != 0) {
      // Neither: the file keeps the owner and group it was made with.
    }
    return ::fchmod(fd_, static_cast<mode_t>(a.mode)) == 0 ? 0 : LastError();
  }

 private:
  // The byte range from offset 0 over the largest 32-bit length.
  int SetLock(short type) {
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0xFFFFFFFFLL;
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return 0;
    if (errno == EAGAIN || errno == EACCES) return err::kPermissionDenied;
    return LastError();
  }

  int fd_;
  const FileKey key_;
  const bool regular_;
  bool flocked_ = false;  // holds a flock beside the record lock
};

std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

bool GlobNoCase(const char* name, const char* mask) {
  for (;;) {
    if (*mask == '\0') return *name == '\0';
    if (*mask == '*') {
      for (const char* n = name;; ++n) {
        if (GlobNoCase(n, mask + 1)) return true;
        if (*n == '\0') return false;
      }
    }
    if (*name == '\0') return false;
    if (*mask != '?' && std::toupper(static_cast<unsigned char>(*mask)) !=
                            std::toupper(static_cast<unsigned char>(*name))) {
      return false;
    }
    ++name;
    ++mask;
  }
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat: a dangling link is an entry too (one that Delete must find).
  return ::lstat(path.empty() ? "." : path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case.
std::string FindNoCase(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return std::string();
  std::string found;
  while (struct dirent* e = ::readdir(d)) {
    if (EqualNoCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// The path with every component that is missing as written matched
// without regard to case (DOS names from the BBS's files meet directories
// named in any case); "" when a component is not there at all.
std::string MatchPath(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string out;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    const std::string part = path.substr(i, j - i);
    if (!part.empty()) {
      if (Exists(out + part)) {
        out += part;
      } else {
        const std::string found = FindNoCase(out, part);
        if (found.empty()) return std::string();
        out += found;
      }
    }
    if (j < path.size()) out += '/';
    i = j + 1;
  }
  return out;
}

// The directory of the path matched as far as it exists, then the name as
// given: where a new file goes.
std::string MatchForCreate(const std::string& path) {
  const std::string dir = DirOf(path);
  const std::string matched = dir.empty() ? dir : MatchPath(dir);
  return (matched.empty() ? dir : matched) + path.substr(dir.size());
}

// An existing path as matched, else where it would be created.
std::string MatchExistingOrNew(const std::string& path) {
  const std::string found = MatchPath(path);
  return found.empty() ? MatchForCreate(path) : found;
}

// A directory as matched; as given when it is not there.
std::string MatchDir(const std::string& dir) {
  const std::string found = MatchPath(dir);
  return found.empty() ? dir : found;
}

}  // namespace

bool MatchesDosMask(const std::string& name, const std::string& mask) {
  if (GlobNoCase(name.c_str(), mask.c_str())) return true;
  // In DOS "P*.*" also finds "P1" (no extension): the mask's ".*" matches
  // an empty extension.
  if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos) {
    return GlobNoCase(name.c_str(), mask.substr(0, mask.size() - 2).c_str());
  }
  return false;
}

int PosixFileServices::Open(const OpenRequest& r,
                            std::unique_ptr<PlatformFile>* file) {
  // O_NONBLOCK: opening a FIFO or a device must never hang the program; on
  // regular files it changes nothing.
  int flags = O_CLOEXEC | O_NONBLOCK;
  switch (r.access) {
    case FileAccess::kRead:
      flags |= O_RDONLY;
      break;
    case FileAccess::kWrite:
      flags |= O_WRONLY;
      break;
    case FileAccess::kReadWrite:
      flags |= O_RDWR;
      break;
  }
  if (r.truncate) flags |= O_TRUNC;
  if (r.no_follow) flags |= O_NOFOLLOW;
  if (r.path.empty() || r.path.find('\0') != std::string::npos) {
    return err::kBadFileName;
  }
  int fd = -1;
  if (!r.exclusive) {
    // The name as written names the file in nearly every open: then it is
    // the file that matching the name would find, and the match (a look at
    // each component) is spared. Without O_CREAT, so that a missing name
    // is matched in another case before anything is created.
    fd = ::open(r.path.c_str(), flags, 0644);
  }
  if (fd < 0) {
    if (r.create) flags |= O_CREAT;
    if (r.exclusive) flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
    // An exclusive creation never takes over an existing entry, nor makes
    // a second one of the same DOS name in another case.
    if (r.exclusive && !MatchPath(r.path).empty()) return err::kFileExists;
    const std::string path =
        r.exclusive ? MatchForCreate(r.path) : MatchExistingOrNew(r.path);
    fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
      const int e = LastError();
      // A missing directory is "path not found", not a missing file.
      if (e == err::kFileNotFound && !DirExists(DirOf(path))) {
        return err::kPathNotFound;
      }
      return e;
    }
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int e = LastError();
    ::close(fd);
    return e;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return err::kPathFileAccess;
  }
  *file = std::make_unique<PosixFile>(fd, st);
  return 0;
}

std::string PosixFileServices::Resolve(const std::string& path) {
  return MatchPath(path);
}

std::vector<std::string> PosixFileServices::List(const std::string& dir,
                                                 const std::string& mask) {
  std::vector<std::string> names;
  const std::string where = MatchDir(dir);
  DIR* d = ::opendir(where.empty() ? "." : where.c_str());
  if (d == nullptr) return names;
  while (struct dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || !MatchesDosMask(name, mask)) continue;
    struct stat st;
    const std::string full = (where.empty() || where.back() == '/')
                                 ? where + name
                                 : where + "/" + name;
    if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      names.push_back(name);
    }
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

int PosixFileServices::Delete(const std::string& path) {
  const std::string found = Resolve(path);
  if (found.empty()) return err::kFileNotFound;
  return ::unlink(found.c_str()) == 0 ? 0 : LastError();
}

int PosixFileServices::Rename(const std::string& from, const std::string& to) {
  // `to` replaces an existing file of that name in whatever case, so that
  // no second file of the same DOS name remains.
  const std::string source = MatchExistingOrNew(from);
  const std::string target = MatchExistingOrNew(to);
  return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : LastError();
}

bool PosixFileServices::DirExists(const std::string& dir) {
  struct stat st;
  const std::string where = MatchDir(dir);
  return ::stat(where.empty() ? "." : where.c_str(), &st) == 0 &&
         S_ISDIR(st.st_mode);
}

int64_t PosixFileServices::FreeBytes(const std::string& dir) {
  struct statvfs vfs;
  const std::string where = MatchDir(dir);
  if (::statvfs(where.empty() ? "." : where.c_str(), &vfs) != 0) return -1;
  return static_cast<int64_t>(vfs.f_bavail) *
         static_cast<int64_t>(vfs.f_frsize);
}

int PosixFileServices::SyncDir(const std::string& dir) {
  const std::string where = MatchDir(dir);
  const int fd = ::open(where.empty() ? "." : where.c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  const int rc = ::fsync(fd) == 0 ? 0 : LastError();
  ::close(fd);
  return rc;
}

FileKey PosixFileServices::KeyOf(const std::string& path) {
  struct stat st;
  // The name as written first: when it names a file, matching finds it.
  if (!path.empty() && ::stat(path.c_str(), &st) == 0) {
    return FileKey{static_cast<uint64_t>(st.st_dev),
                   static_cast<uint64_t>(st.st_ino)};
  }
  const std::string found = MatchPath(path);
  if (found.empty() || ::stat(found.c_str(), &st) != 0) return FileKey{};
  return FileKey{static_cast<uint64_t>(st.st_dev),
                 static_cast<uint64_t>(st.st_ino)};
}

bool PosixFileServices::SharingAvailable() {
  // Asking whether a lock could be taken is enough to learn whether the
  // kernel knows OFD locks (EINVAL when it does not), and asks nothing of
  // the disk. A system without /dev/null is asked with a locked scratch
  // file instead.
  struct flock fl = {};
  fl.l_whence = SEEK_SET;
  fl.l_len = 1;
  if (const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC); null >= 0) {
    fl.l_type = F_RDLCK;
    const bool ok = ::fcntl(null, F_OFD_GETLK, &fl) == 0;
    ::close(null);
    return ok;
  }
  char tmpl[] = "/tmp/vx2lockXXXXXX";
  const int fd = ::mkstemp(tmpl);
  if (fd < 0) return false;
  ::unlink(tmpl);
  fl.l_type = F_WRLCK;
  const bool ok = ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
  ::close(fd);
  return ok;
}

}  // namespace vx2
