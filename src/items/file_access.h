// The file access layer: every file the program opens goes through FOpen,
// which names it by a small file number, opens it so that other programs may
// read but not write it, locks it whole, and retries a file that another
// program holds.
#ifndef VX2_ITEMS_FILE_ACCESS_H_
#define VX2_ITEMS_FILE_ACCESS_H_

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
class OpenFile {
 public:
  OpenFile(char mode, std::string name, int record_length,
           std::unique_ptr<PlatformFile> file);
  ~OpenFile();

  char Mode() const { return mode_; }
  const std::string& Name() const { return name_; }
  int RecordLength() const { return record_length_; }
  PlatformFile& Raw() { return *file_; }

  // Byte access ("B"): n bytes at a position counted from 1. A read that
  // runs past the end of the file fills the rest with zero bytes and sets
  // *got to what the file held.
  int Get(int64_t position, void* buf, size_t n, size_t* got = nullptr);
  int Put(int64_t position, const void* buf, size_t n);

  // Record access ("R"): record numbers count from 1.
  int GetRecord(int64_t record, void* buf);
  int PutRecord(int64_t record, const void* buf);

  // Sequential text input ("I"): a line up to CR LF, LF or CR (the end is
  // not kept); kInputPastEnd at the end of the file.
  int LineInput(std::string* line);
  // Up to n bytes from the input position.
  int ReadChars(size_t n, std::string* out);
  bool AtEnd();
  // The next input position, counted from 1.
  int Seek(int64_t position);
  int64_t Tell() const { return in_pos_ + 1; }

  // Sequential text output ("O", "A"): the bytes as given.
  int Print(std::string_view text);

  // Length of the file now (buffered writes included).
  int Length(int64_t* length);
  // Writes buffered data to the file; Sync also to the disk.
  int Flush();
  int Sync();

 private:
  int Fill(int64_t offset);

  char mode_;
  std::string name_;
  int record_length_;
  std::unique_ptr<PlatformFile> file_;
  // One buffer window over the file, [buf_start_, buf_start_ + buf_.size()).
  std::vector<uint8_t> buf_;
  int64_t buf_start_ = 0;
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
// its file number, 0 on failure (after the messages of the layer).
int16_t FOpen(App& app, std::string_view mode, const std::string& name,
              int record_length, bool must_exist);
void FClose(App& app, int16_t fn);
void FKill(App& app, const std::string& name);
int32_t FSize(App& app, const std::string& name);
bool IsOpen(App& app, int16_t fn);
// The open file under a number; nullptr when none is open under it.
OpenFile* FFile(App& app, int16_t fn);

}  // namespace vx2

#endif  // VX2_ITEMS_FILE_ACCESS_H_
