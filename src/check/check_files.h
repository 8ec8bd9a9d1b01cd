// The file services of a check: the BBS's files and its packets are opened
// and locked as the viewer opens them, but nothing reaches the disk. A file
// opened for writing is read from the disk and its writes land in memory
// (a copy on write), a file created is made in memory, a deletion hides the
// file from this check only. So the pre-scan and its repairs run unchanged
// on a copy, and the copy tells what they changed.
//
// Only a repair's replacement of a packet goes to the disk: the calls on
// the paths that AllowDiskWrites names, while it lasts.
//
// A file of the disk keeps its own key (device and inode), so that the
// viewer's check after each lock (the name still names the file locked)
// holds; a file made in memory has a key of its own that no file of the
// disk has, and a name hidden by a deletion names no file.
#ifndef VX2_CHECK_CHECK_FILES_H_
#define VX2_CHECK_CHECK_FILES_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_services.h"

namespace vx2::check {

// A file of the disk seen through a copy on write. Gathered writes land in
// the copy as every write does; a copy inside the kernel is never offered
// (the caller copies by reading and writing, into the copy); permission
// bits, owner and group are the disk's until the copy is given its own.
class CopiedFile : public PlatformFile {
 public:
  // `writable`: the file below was opened for reading and writing, so that
  // it can be locked exclusively (it is never written all the same).
  CopiedFile(std::unique_ptr<PlatformFile> disk, bool writable,
             std::set<std::string>* refused, std::string name);

  int ReadAt(int64_t offset, void* buf, size_t n, size_t* got) override;
  int WriteAt(int64_t offset, const void* buf, size_t n) override;
  int Length(int64_t* length) override;
  int Truncate(int64_t length) override;
  int Sync() override { return 0; }
  // A lock for writing is an exclusive lock on the disk's file only when
  // the file could be opened for writing; otherwise a shared one.
  int Lock(bool exclusive) override;
  int Unlock() override;
  FileKey Key() override { return disk_->Key(); }
  int CopyFrom(PlatformFile& source, int64_t source_offset, int64_t offset,
               int64_t n, int64_t* copied) override;
  bool Attributes(FileAttributes* out) override;
  int SetAttributes(const FileAttributes& attributes) override;

  // The bytes as the disk holds them.
  int ReadOriginal(int64_t offset, void* buf, size_t n, size_t* got) {
    return disk_->ReadAt(offset, buf, n, got);
  }
  int OriginalLength(int64_t* length) { return disk_->Length(length); }
  // Whether any byte from the 0-based offset on was written.
  bool Written(int64_t offset) const;
  bool Changed() const { return !patches_.empty() || cut_ >= 0; }
  // Whether the disk's file is held under an exclusive lock now.
  bool HoldsExclusiveLock() const { return exclusive_; }

 private:
  std::unique_ptr<PlatformFile> disk_;
  bool writable_;
  bool exclusive_ = false;
  std::set<std::string>* refused_;
  std::string name_;
  // Written bytes by 0-based offset; the ranges never overlap.
  std::map<int64_t, std::vector<uint8_t>> patches_;
  int64_t cut_ = -1;  // a length the file was cut to, -1: none
  std::optional<FileAttributes> attributes_;  // given to the copy
};

class CheckFiles : public FileServices {
 public:
  explicit CheckFiles(FileServices& disk) : disk_(disk) {}

  int Open(const OpenRequest& request,
           std::unique_ptr<PlatformFile>* file) override;
  std::string Resolve(const std::string& path) override;
  std::vector<std::string> List(const std::string& dir,
                                const std::string& mask) override;
  int Delete(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  bool DirExists(const std::string& dir) override {
    return disk_.DirExists(dir);
  }
  int64_t FreeBytes(const std::string& dir) override {
    return disk_.FreeBytes(dir);
  }
  int SyncDir(const std::string& dir) override;
  bool SharingAvailable() override { return disk_.SharingAvailable(); }
  FileKey KeyOf(const std::string& path) override;
  // Closed at once: closing a copy frees nothing on the disk, and no
  // thread of a check outlives its worker.
  void CloseInBackground(std::unique_ptr<PlatformFile> file) override {
    file.reset();
  }

  // Files of the disk opened for writing are opened for reading and
  // writing, so that their lock is exclusive (a repair); otherwise they are
  // opened for reading and locked shared.
  void SetExclusiveLocks(bool on) { exclusive_locks_ = on; }
  // The calls on these paths go to the disk (the temporary file and the
  // packet of a repair's replacement); every other path stays in the
  // check.
  void AllowDiskWrites(const std::vector<std::string>& paths);
  void StopDiskWrites() { through_.clear(); }
  // Whether a lock on the file of this path (as opened) was refused
  // because another program holds it.
  bool LockRefused(const std::string& path) const;
  // Forgets the files made in memory, the hidden names and the refusals.
  void Forget();

 private:
  struct MemoryBytes;
  struct MemoryFile;
  // A path as the check's own tables hold it (without regard to case).
  static std::string Folded(const std::string& path);
  bool Through(const std::string& path) const {
    return !through_.empty() && through_.count(Folded(path)) > 0;
  }
  std::shared_ptr<MemoryBytes> NewMemoryFile(const std::string& folded);

  FileServices& disk_;
  bool exclusive_locks_ = false;
  std::set<std::string> through_;  // paths whose calls go to the disk
  std::map<std::string, std::shared_ptr<MemoryBytes>> memory_;
  std::set<std::string> hidden_;    // disk paths deleted in this check
  std::set<std::string> refused_;   // paths whose lock was refused
  uint64_t memory_files_made_ = 0;  // the inode of the next one
};

}  // namespace vx2::check

#endif  // VX2_CHECK_CHECK_FILES_H_
