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
  // Refuses a symbolic link at the name itself (kPathNotFound) instead of
  // opening the file it points to.
  bool no_follow = false;
};

// Who may use a file: its permission bits, owner and group.
struct FileAttributes {
  uint32_t mode = 0;  // the permission bits, 07777
  uint32_t owner = 0;
  uint32_t group = 0;
};

// Bytes in memory, one piece of a gathered write.
struct ByteSpan {
  const void* data;
  size_t size;
};

class PlatformFile {
 public:
  virtual ~PlatformFile() = default;
  // Reads up to n bytes at a 0-based offset; *got is what was read (less at
  // the end of the file).
  virtual int ReadAt(int64_t offset, void* buf, size_t n, size_t* got) = 0;
  virtual int WriteAt(int64_t offset, const void* buf, size_t n) = 0;
  // Writes the pieces one after the other from a 0-based offset, with as
  // few calls as the system allows.
  virtual int WriteGathered(int64_t offset, const ByteSpan* pieces,
                            size_t count) {
    for (size_t i = 0; i < count; ++i) {
      if (const int e = WriteAt(offset, pieces[i].data, pieces[i].size);
          e != 0) {
        return e;
      }
      offset += static_cast<int64_t>(pieces[i].size);
    }
    return 0;
  }
  virtual int Length(int64_t* length) = 0;
  virtual int Truncate(int64_t length) = 0;
  // Flushes the file's data to the disk.
  virtual int Sync() = 0;
  // Starts writing the bytes [offset, offset + length) already written to
  // the disk without waiting for them, so that a later Sync has less left
  // to do. Only a hint: it guarantees nothing, and a file system that
  // cannot do it simply does not.
  virtual void StartWriteBack(int64_t /*offset*/, int64_t /*length*/) {}
  // Whole-file lock, not waiting: shared or exclusive, an
  // open-file-description lock and beside it a BSD flock of the same kind
  // (other programs lock with one or the other, and the two kinds do not
  // see each other). A lock held by another process gives
  // kPermissionDenied.
  virtual int Lock(bool exclusive) = 0;
  virtual int Unlock() = 0;
  // Whether closing the file (destroying this object) releases its locks
  // at once by itself, so that an Unlock just before it can be left out.
  virtual bool CloseUnlocks() const { return false; }
  virtual FileKey Key() { return FileKey{}; }

  // Copies n bytes of `source` from the 0-based source_offset to this file
  // at `offset` inside the kernel, without passing them through the
  // program. *copied is the number of bytes copied; fewer than n with the
  // result 0 means that the file systems do not offer such a copy (or the
  // source ended): the caller copies the rest by reading and writing.
  virtual int CopyFrom(PlatformFile& /*source*/, int64_t /*source_offset*/,
                       int64_t /*offset*/, int64_t /*n*/, int64_t* copied) {
    *copied = 0;
    return 0;
  }
  // The file's permission bits, owner and group; false when they cannot be
  // told.
  virtual bool Attributes(FileAttributes* /*out*/) { return false; }
  // Gives the file the permission bits, and the owner and group as far as
  // the process may set them (only root may give a file away). An error
  // number when the permission bits could not be set.
  virtual int SetAttributes(const FileAttributes& /*attributes*/) { return 0; }
  // Whether the file is a regular file (not a device, a pipe or a socket).
  virtual bool Regular() { return true; }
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
  // The file that a path names now (following links, the name matched as
  // Open matches it); unknown when there is none.
  virtual FileKey KeyOf(const std::string& /*path*/) { return FileKey{}; }
};

}  // namespace vx2

#endif  // VX2_PLATFORM_FILE_SERVICES_H_
