/*
 * Replaces a report file through ReplaceFile and turns the error number into words for the user.
 */
#include "check/report_file.h"

#include <memory>

#include "files/file_replacement.h"
#include "platform/error_numbers.h"
#include "platform/posix_file_services.h"

namespace vx2::check {
namespace {

std::string Why(int error) {
  switch (error) {
    case err::kPermissionDenied:
      return "permission denied, or another check is writing it";
    case err::kFileNotFound:
    case err::kPathNotFound:
      return "no such directory";
    case err::kDiskFull:
      return "the disk is full";
    default:
      return "error " + std::to_string(error);
  }
}

}  // namespace

std::string WriteReportFile(const std::string& path, const std::string& text) {
  if (path.empty() || path.back() == '/') return "not a file name";
  const size_t slash = path.rfind('/');
  // "/var/a.prom" splits into "/var/" and "a.prom", so the temporary file is "/var/.a.prom.tmp".
  // It must lie in the same directory, since a rename cannot cross file systems. A bare name
  // leaves dir empty.
  const std::string dir =
      slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name =
      slash == std::string::npos ? path : path.substr(slash + 1);
  PosixFileServices fs;
  // The old file, only for its permission bits, owner and group.
  std::unique_ptr<PlatformFile> old;
  OpenRequest request;
  request.path = path;
  // Failing to open the old file is no error, as the first report has none; ReplaceFile then gets
  // a null pointer.
  if (fs.Open(request, &old) != err::kNone) old.reset();
  const int e = ReplaceFile(fs, path, dir + "." + name + ".tmp", old.get(),
                            [&](PlatformFile& temp) {
                              return temp.WriteAt(0, text.data(), text.size());
                            });
  return e == err::kNone ? "" : Why(e);
}

}  // namespace vx2::check
