// The program's run-time error numbers (the classes of the common error
// report) and the mapping of a failing system call's errno onto them.
#ifndef VX2_PLATFORM_ERROR_NUMBERS_H_
#define VX2_PLATFORM_ERROR_NUMBERS_H_

namespace vx2 {

namespace err {
constexpr int kNone = 0;
constexpr int kOutOfMemory = 7;
constexpr int kOutOfStringSpace = 14;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kBadFileNameOrNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;
constexpr int kFileAlreadyOpen = 55;
constexpr int kDeviceIo = 57;
constexpr int kFileExists = 58;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadRecordNumber = 63;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kDeviceUnavailable = 68;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kDiskMedia = 72;
constexpr int kRenameAcrossDisks = 74;
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
}  // namespace err

// Maps an errno value to the error number of the same class (ENOSPC 61,
// EMFILE 67, EIO 57, ENOMEM 7, EACCES 70, ENOENT 53, ENOTDIR 76, ...).
int ErrorFromErrno(int errno_value);

}  // namespace vx2

#endif  // VX2_PLATFORM_ERROR_NUMBERS_H_
