// The text file that extraction writes. An existing file is opened and
// inspected before any question that follows, and is changed only once the
// last question has been answered and the first item is written; a new file
// is created exclusively after the last question. Neither is ever reached
// through a symbolic link at its name.
#ifndef VX2_OUTPUT_EXTRACT_OUTPUT_H_
#define VX2_OUTPUT_EXTRACT_OUTPUT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vx2 {

struct App;

class ExtractOutput {
 public:
  // What the inspection of an existing file found.
  enum class Check {
    kUsable,
    kPacket,      // its first 24 bytes pass as a packet item, or 65534 twice
    kOwnFile,     // the loaded packet or its item index under another name
    kUnopenable,  // it cannot be opened (a link at the name, a directory)
  };

  ExtractOutput(App& app, std::string path)
      : app_(app), path_(std::move(path)) {}
  // Closes the file: the writes of a finished extraction are already out.
  ~ExtractOutput();
  ExtractOutput(const ExtractOutput&) = delete;
  ExtractOutput& operator=(const ExtractOutput&) = delete;

  // Opens the existing file at the path and inspects it; the file stays
  // open (and locked) until the end. Nothing is written.
  Check OpenExisting();
  // After the last question: an existing file is kept to be appended to or
  // overwritten (it is emptied only when the first bytes are written); a
  // new one is created. False when the new file cannot be created.
  bool Begin(bool overwrite);
  // What is still to be written: the caller appends to it, then commits.
  std::string& Buffer() { return buffer_; }
  // Writes the buffer once it holds a large block. False once a write has
  // failed (DiskFull tells whether the disk was full).
  bool Commit();
  // Writes what is left and closes the file; a new file that stayed empty
  // is deleted. False when the disk became full.
  bool Finish();
  bool DiskFull() const { return disk_full_; }

 private:
  bool Flush();
  bool Failed(int error);

  App& app_;
  std::string path_;
  int16_t fn_ = 0;
  bool created_ = false;           // the file is new
  bool pending_truncate_ = false;  // overwrite: empty it before the first write
  bool failed_ = false;
  bool disk_full_ = false;
  std::string buffer_;
};

}  // namespace vx2

#endif  // VX2_OUTPUT_EXTRACT_OUTPUT_H_
