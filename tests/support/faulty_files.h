// File services for tests that fail on purpose: the disk fills up after a
// number of bytes, a read at an offset of a file gives a device error, the
// opening of a name fails. Everything else goes to the real file services.
// It also counts the reads and writes that reach the files, so that a test
// can show that small records are buffered.
#ifndef VX2_TESTS_SUPPORT_FAULTY_FILES_H_
#define VX2_TESTS_SUPPORT_FAULTY_FILES_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix_file_services.h"

namespace vx2::test {

class FaultyFiles : public FileServices {
 public:
  // Writes (of all files together) take this many more bytes; the write
  // that goes past it writes what fits and fails with disk full (61).
  // -1: no limit.
  void DiskFullAfter(int64_t bytes) { faults_.write_budget = bytes; }
  // A read of the file `name` (its last component, without regard to case)
  // that covers the 0-based offset fails with a device I/O error (57).
  void ReadErrorAt(const std::string& name, int64_t offset);
  // The next `times` openings of `name` (last component, without regard to
  // case) fail with the error number; -1: every one. With for_writing only
  // the openings that ask for write access fail (a read-only file).
  void FailOpen(const std::string& name, int error, int times = -1,
                bool for_writing = false);
  // Copies inside the kernel are refused, as by a file system that does
  // not offer them: the program must read and write instead.
  void RefuseKernelCopy(bool refuse = true) { faults_.refuse_copy = refuse; }
  // Right after the next opening of `name` (last component, without regard
  // to case), and before the program can lock it, the file at
  // `replacement` is renamed over it: another program replaced the file
  // meanwhile.
  void ReplaceAfterOpen(const std::string& name,
                        const std::string& replacement);
  // Stand-ins for a run that is killed at a moment: once `bytes` more
  // bytes were written to `name` (last component, without regard to case;
  // a change of its length counts as a write of none), the next write
  // writes what is left of them and then fails with a device I/O error
  // (57), or, with `die`, ends the process at once (_exit) as kill -9
  // would.
  void StopWritingTo(const std::string& name, int64_t bytes, bool die);
  // The process ends at once (_exit) right after `name` was flushed.
  void DieAfterSyncOf(const std::string& name);
  // The first read of the file `name` (last component, without regard to
  // case) that reaches past the 0-based offset `reach` runs `change`
  // first: another program cuts or extends the file while it is read.
  void BeforeReadPast(const std::string& name, int64_t reach,
                      std::function<void()> change);
  // No more faults (the counts stay).
  void Clear();

  // Calls that reached the files since the start.
  int reads() const { return faults_.reads; }
  int writes() const { return faults_.writes; }
  int opens() const { return faults_.opens; }

  int Open(const OpenRequest& request,
           std::unique_ptr<PlatformFile>* file) override;
  std::string Resolve(const std::string& path) override;
  std::vector<std::string> List(const std::string& dir,
                                const std::string& mask) override;
  int Delete(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  bool DirExists(const std::string& dir) override;
  int64_t FreeBytes(const std::string& dir) override;
  int SyncDir(const std::string& dir) override;
  bool SharingAvailable() override;
  FileKey KeyOf(const std::string& path) override;

  // Shared with the open files, which may outlive a Clear().
  struct Faults {
    int64_t write_budget = -1;
    std::map<std::string, std::vector<int64_t>> read_errors;  // upper name
    struct OpenFault {
      int error;
      int times;
      bool for_writing;
    };
    std::map<std::string, OpenFault> open_faults;  // upper name
    bool refuse_copy = false;
    std::map<std::string, std::string> replace_after_open;  // upper name
    struct Stop {
      int64_t bytes;
      bool die;
    };
    std::map<std::string, Stop> stops;  // upper name
    std::string die_after_sync;         // upper name
    struct ReadChange {
      int64_t reach;
      std::function<void()> change;  // emptied once it has run
    };
    std::map<std::string, ReadChange> read_changes;  // upper name
    int reads = 0;
    int writes = 0;
    int opens = 0;
    int kernel_copies = 0;  // copies done inside the kernel
  };
  int kernel_copies() const { return faults_.kernel_copies; }

 private:
  PosixFileServices posix_;
  Faults faults_;
};

}  // namespace vx2::test

#endif  // VX2_TESTS_SUPPORT_FAULTY_FILES_H_
