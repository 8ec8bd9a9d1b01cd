// File services on Linux: open(2) with open-file-description locks and
// flock, copy_file_range for copies inside the kernel.
#ifndef VX2_PLATFORM_POSIX_FILE_SERVICES_H_
#define VX2_PLATFORM_POSIX_FILE_SERVICES_H_

#include "platform/file_services.h"

namespace vx2 {

class PosixFileServices : public FileServices {
 public:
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
};

// Whether a file name matches a DOS mask ("*" and "?", "*.*" matching names
// without an extension too) without regard to case.
bool MatchesDosMask(const std::string& name, const std::string& mask);

}  // namespace vx2

#endif  // VX2_PLATFORM_POSIX_FILE_SERVICES_H_
