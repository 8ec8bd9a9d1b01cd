// The operating system's file services as the program needs them: open with
// a whole-file lock, positioned reads and writes, directory search by DOS
// mask without regard to case, delete, atomic rename, free space.
// Every failing call returns the program's error number (error_numbers.h).
#ifndef VX2_PLATFORM_FILE_SERVICES_H_
#define VX2_PLATFORM_FILE_SERVICES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx2 {

enum class FileAccess { kRead, kWrite, kReadWrite };

// The file itself (device and inode), whatever name opened it; all zero
// when it cannot be told.
struct FileKey {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool Known() const { return device != 0 || inode != 0; }
  bool operator==(const FileKey&) const = default;
};

struct OpenRequest {
  std::string path;
  FileAccess access = FileAccess::kRead;
  bool create = false;    // create when missing
  bool truncate = false;  // empty the file
  // Create anew only: fails when the name exists; never follows a link.
  bool exclusive = false;
  // Fails when the name is a symbolic link instead of following it.
  bool no_follow = false;
};

class PlatformFile {
 public:
  virtual ~PlatformFile() = default;
  // Reads up to n bytes at a 0-based offset; *got is what was read (less at
  // the end of the file).
  virtual int ReadAt(int64_t offset, void* buf, size_t n, size_t* got) = 0;
  virtual int WriteAt(int64_t offset, const void* buf, size_t n) = 0;
  virtual int Length(int64_t* length) = 0;
  virtual int Truncate(int64_t length) = 0;
  // Flushes the file's data to the disk.
  virtual int Sync() = 0;
  // Starts writing the bytes [offset, offset + length) already written to
  // the disk without waiting for them, so that a later Sync has less left
  // to do. Only a hint: it guarantees nothing, and a file system that
  // cannot do it simply does not.
  virtual void StartWriteBack(int64_t /*offset*/, int64_t /*length*/) {}
  // Whole-file open-file-description lock, not waiting: shared or
  // exclusive. A lock held by another process gives kPermissionDenied.
  virtual int Lock(bool exclusive) = 0;
  virtual int Unlock() = 0;
  virtual FileKey Key() { return FileKey{}; }
};

class FileServices {
 public:
  virtual ~FileServices() = default;
  virtual int Open(const OpenRequest& request,
                   std::unique_ptr<PlatformFile>* file) = 0;
  // The path of an existing file whose components match without regard to
  // case (the exact name first); "" when there is none. Open, List,
  // Rename and the directory calls match paths the same way.
  virtual std::string Resolve(const std::string& path) = 0;
  // File names (not directories) in dir that match a DOS mask such as
  // "P*.*" without regard to case, sorted by name.
  virtual std::vector<std::string> List(const std::string& dir,
                                        const std::string& mask) = 0;
  virtual int Delete(const std::string& path) = 0;
  // Replaces `to` atomically when it exists.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual bool DirExists(const std::string& dir) = 0;
  // Free bytes on the file system holding dir; -1 when it cannot be told.
  virtual int64_t FreeBytes(const std::string& dir) = 0;
  // Flushes a directory's entries (after a rename) to the disk.
  virtual int SyncDir(const std::string& dir) = 0;
  // Whether whole-file open-file-description locks are available.
  virtual bool SharingAvailable() = 0;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_FILE_SERVICES_H_
