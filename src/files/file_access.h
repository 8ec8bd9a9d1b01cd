// The file access layer: every file the program opens goes through FOpen,
// which names it by a small file number, opens it so that other programs may
// read but not write it, locks it whole, and retries a file that another
// program holds.
#ifndef VX2_FILES_FILE_ACCESS_H_
#define VX2_FILES_FILE_ACCESS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services.h"

namespace vx2 {

struct App;

// One open file under its file number. Every call returns an error number
// (0 = done) of error_numbers.h.
//
// Reads and writes go through one buffer window over the file (the record
// length for modes other than "R"), so that many small records cost no
// system call each. Written bytes stay in the window until Flush, Close or
// a move of the window writes them back.
class OpenFile {
 public:
  OpenFile(char mode, std::string name, int record_length,
           std::unique_ptr<PlatformFile> file);
  // Writes back what is still buffered (its error is lost: call Flush
  // first where it matters, as FClose does).
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  char Mode() const { return mode_; }
  const std::string& Name() const { return name_; }
  int RecordLength() const { return record_length_; }
  // The file below the buffer: Flush first before using it directly.
  PlatformFile& Raw() { return *file_; }
  // Whether this descriptor holds the whole-file lock (FOpen and FClose
  // keep it).
  bool Locked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked; }
  // Whether writes are possible: not for "I", nor for a "B" or "R" file
  // that could be opened only for reading.
  bool Writable() const { return mode_ != 'I' && !read_only_; }
  void SetReadOnly() { read_only_ = true; }

  // Byte access ("B", "R"): n bytes at a position counted from 1. A read
  // that runs past the end of the file fills the rest with zero bytes and
  // sets *got to what the file held.
  int Get(int64_t position, void* buf, size_t n, size_t* got = nullptr);
  int Put(int64_t position, const void* buf, size_t n);

  // Record access ("R", "B"): RecordLength() bytes per record, record
  // numbers count from 1. A record past the end reads as zero bytes.
  int GetRecord(int64_t record, void* buf, size_t* got = nullptr);
  int PutRecord(int64_t record, const void* buf);

  // Sequential text input ("I"): a line up to CR LF, LF or CR (the end is
  // not kept); kInputPastEnd at the end of the file. A line is cut to
  // max_length bytes, the longest its file's format holds, and the rest of
  // it is passed over. Only a regular file has lines: a device or a pipe
  // (a name linked to /dev/zero) reads as an empty file.
  int LineInput(std::string* line, size_t max_length);
  // Up to n bytes from the input position; kInputPastEnd when none is left.
  int ReadChars(size_t n, std::string* out);
  bool AtEnd();
  // Moves the input and output position; counted from 1.
  int Seek(int64_t position);
  // The next input ("I") or output position, counted from 1.
  int64_t Tell() const;

  // Sequential text output ("O", "A"): the bytes as given.
  int Print(std::string_view text);

  // Length of the file now (buffered writes included).
  int Length(int64_t* length);
  // Writes buffered data to the file; Sync also to the disk.
  int Flush();
  int Sync();
  // Forgets the buffered writes: for a file that is being thrown away, so
  // that closing it does not try them again (on a full disk).
  void DropWrites() { DropWindow(); }
  // Cuts the file to a length in bytes (buffered data beyond it is
  // dropped).
  int Truncate(int64_t length);

 private:
  bool Readable() const { return mode_ != 'O'; }
  // Moves the window so that it holds the 0-based offset.
  int MoveWindow(int64_t offset);
  int ReadAt(int64_t offset, void* buf, size_t n, size_t* got);
  int WriteAt(int64_t offset, const void* buf, size_t n);
  void DropWindow();

  char mode_;
  std::string name_;
  int record_length_;
  std::unique_ptr<PlatformFile> file_;
  bool locked_ = false;
  bool read_only_ = false;
  enum class Kind { kUnknown, kRegular, kOther } kind_ = Kind::kUnknown;
  // One buffer window over the file, [buf_start_, buf_start_ + buf_.size()).
  std::vector<uint8_t> buf_;
  bool loaded_ = false;  // the window holds the file's bytes at buf_start_
  int64_t buf_start_ = 0;
  // Bytes of the window that the file holds (or that were written); when
  // less than the window the file ends there.
  size_t buf_valid_ = 0;
  // Dirty range inside the window, written back on Flush.
  size_t dirty_begin_ = 0, dirty_end_ = 0;
  int64_t in_pos_ = 0;   // 0-based input position ("I")
  int64_t out_pos_ = 0;  // 0-based output position ("O", "A")
};

// The table of open files, numbers 1..kMaxFiles.
struct FileTable {
  static constexpr int kMaxFiles = 255;
  std::vector<std::unique_ptr<OpenFile>> slots =
      std::vector<std::unique_ptr<OpenFile>>(kMaxFiles + 1);
};

// Opens a file in mode "A", "B", "I", "O" or "R" (either case) and returns
// its file number, 0 on failure (after the messages of the layer). A record
// length of 0 means 8192. With must_exist a missing file gives 0 silently;
// otherwise "A", "B", "O" and "R" create a missing file. With sharing the
// file is locked whole (shared for "I", exclusive otherwise); a file the
// program already holds under another number is not locked twice, and
// takes the lock over when that number is closed. A "B" or "R" file that
// may only be read opens for reading, and its writes are refused.
int16_t FOpen(App& app, std::string_view mode, const std::string& name,
              int record_length = 0, bool must_exist = false);
// Creates a file anew for the program's own use in a shared directory (the
// item index, temporary files): any old file of that name is deleted first
// and the new one is created exclusively, never through a planted link.
// Otherwise like FOpen; mode "I" gives 0.
int16_t FCreate(App& app, std::string_view mode, const std::string& name,
                int record_length = 0);
// Opens a file that the operator named, never through a symbolic link at
// that name: with create_new it is created exclusively (and not opened when
// the name exists), otherwise an existing file is opened without following
// a link (a missing one gives 0 silently). Otherwise like FOpen.
int16_t FOpenNoLink(App& app, std::string_view mode, const std::string& name,
                    bool create_new);
// Flushes, unlocks and closes; nothing for 0 or a number not open. A
// failing flush is reported under "FClose".
void FClose(App& app, int16_t fn);
// Deletes the file when there is one (the name without regard to case).
void FKill(App& app, const std::string& name);
// The length of a file, 0 when it is missing or cannot be opened.
int32_t FSize(App& app, const std::string& name);
bool IsOpen(App& app, int16_t fn);
// The open file under a number; nullptr when none is open under it.
OpenFile* FFile(App& app, int16_t fn);

}  // namespace vx2

#endif  // VX2_FILES_FILE_ACCESS_H_
