/*
 * Folds system errno values into the program's smaller set of error numbers with one switch, so
 * several causes can share a number.
 */
#include "platform/error_numbers.h"

#include <cerrno>

namespace vx2 {

int ErrorFromErrno(int e) {
  switch (e) {
    case 0:
      return err::kNone;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return err::kDiskFull;
    case EMFILE:
    case ENFILE:
      return err::kTooManyFiles;
    case EIO:
      return err::kDeviceIo;
    case ENOMEM:
      return err::kOutOfMemory;
    case EACCES:
    case EPERM:
    // A lock held elsewhere may be reported as EAGAIN or EACCES, so both must give the same
    // number.
    case EAGAIN:
    case EROFS:
    case ETXTBSY:
      return err::kPermissionDenied;
    case ENOENT:
      return err::kFileNotFound;
    case ENOTDIR:
    // Opening a symbolic link with O_NOFOLLOW fails with ELOOP, which matches the kPathNotFound
    // promised for no_follow.
    case ELOOP:
      return err::kPathNotFound;
    case ENAMETOOLONG:
    case EINVAL:
      return err::kBadFileName;
    case EEXIST:
      return err::kFileExists;
    case EISDIR:
      return err::kPathFileAccess;
    case EBADF:
      return err::kBadFileNameOrNumber;
    case EXDEV:
      return err::kRenameAcrossDisks;
    case ENXIO:
    case ENODEV:
      return err::kDeviceUnavailable;
    case ETIMEDOUT:
      return err::kDeviceTimeout;
    default:
      return err::kDeviceFault;
  }
}

}  // namespace vx2
