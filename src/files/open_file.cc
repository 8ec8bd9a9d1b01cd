#include <algorithm>
#include <cstring>

#include "files/file_access.h"
#include "platform/error_numbers.h"

namespace vx2 {
namespace {

constexpr int kDefaultBuffer = 8192;
// Far beyond any file of the system; keeps position arithmetic in range.
constexpr int64_t kMaxPosition = int64_t{1} << 48;

// The window of a record file holds whole records, about 8 KB of them, so
// that a record never straddles two windows.
size_t WindowSize(char mode, int record_length) {
  if (record_length <= 0) record_length = kDefaultBuffer;
  const size_t rl = static_cast<size_t>(record_length);
  if (mode != 'R') return rl;
  return std::max<size_t>(1, kDefaultBuffer / rl) * rl;
}

// A text input file has the wrong mode for writing; a file that could only
// be opened for reading denies it.
int RefusedWrite(const OpenFile& file) {
  return file.Mode() == 'I' ? err::kBadFileMode : err::kPermissionDenied;
}

// The first CR or LF in [from, end), or end: memchr, so that passing over
// a line of hundreds of megabytes costs little more than reading it.
const uint8_t* LineEndIn(const uint8_t* from, const uint8_t* end) {
  const size_t n = static_cast<size_t>(end - from);
  const auto* lf = static_cast<const uint8_t*>(std::memchr(from, '\n', n));
  const uint8_t* stop = lf != nullptr ? lf : end;
  const auto* cr = static_cast<const uint8_t*>(
      std::memchr(from, '\r', static_cast<size_t>(stop - from)));
  return cr != nullptr ? cr : stop;
}

}  // namespace

OpenFile::OpenFile(char mode, std::string name, int record_length,
                   std::unique_ptr<PlatformFile> file)
    : mode_(mode),
      name_(std::move(name)),
      record_length_(record_length > 0 ? record_length : kDefaultBuffer),
      file_(std::move(file)),
      buf_(WindowSize(mode, record_length)) {}

OpenFile::~OpenFile() {
  if (file_ != nullptr) Flush();
}

int OpenFile::Flush() {
  if (dirty_end_ <= dirty_begin_) return 0;
  const int e =
      file_->WriteAt(buf_start_ + static_cast<int64_t>(dirty_begin_),
                     buf_.data() + dirty_begin_, dirty_end_ - dirty_begin_);
  // On failure the bytes stay dirty: a later Flush may still succeed.
  if (e != 0) return e;
  dirty_begin_ = dirty_end_ = 0;
  return 0;
}

int OpenFile::Sync() {
  const int e = Flush();
  return e != 0 ? e : file_->Sync();
}

void OpenFile::DropWindow() {
  loaded_ = false;
  buf_valid_ = 0;
  dirty_begin_ = dirty_end_ = 0;
}

int OpenFile::MoveWindow(int64_t offset) {
  const int64_t size = static_cast<int64_t>(buf_.size());
  const int64_t start = offset / size * size;
  if (loaded_ && start == buf_start_) return 0;
  const int e = Flush();
  if (e != 0) return e;
  DropWindow();
  buf_start_ = start;
  if (Readable()) {
    size_t got = 0;
    const int r = file_->ReadAt(start, buf_.data(), buf_.size(), &got);
    if (r != 0) return r;
    buf_valid_ = got;
  }
  loaded_ = true;
  return 0;
}

int OpenFile::ReadAt(int64_t offset, void* buf, size_t n, size_t* got) {
  uint8_t* out = static_cast<uint8_t*>(buf);
  size_t done = 0;
  int e = 0;
  if (n >= buf_.size()) {
    // A read as large as the window goes straight to the file, after the
    // buffered writes it may cover.
    e = Flush();
    if (e == 0) e = file_->ReadAt(offset, out, n, &done);
  } else {
    while (done < n) {
      e = MoveWindow(offset + static_cast<int64_t>(done));
      if (e != 0) break;
      const size_t at =
          static_cast<size_t>(offset + static_cast<int64_t>(done) - buf_start_);
      if (at >= buf_valid_) break;  // the file ends here
      const size_t take = std::min(n - done, buf_valid_ - at);
      std::memcpy(out + done, buf_.data() + at, take);
      done += take;
    }
  }
  std::memset(out + done, 0, n - done);
  if (got != nullptr) *got = done;
  return e;
}

int OpenFile::WriteAt(int64_t offset, const void* buf, size_t n) {
  const uint8_t* in = static_cast<const uint8_t*>(buf);
  if (n >= buf_.size()) {
    const int e = Flush();
    if (e != 0) return e;
    DropWindow();
    return file_->WriteAt(offset, in, n);
  }
  size_t done = 0;
  while (done < n) {
    const int64_t pos = offset + static_cast<int64_t>(done);
    int e = MoveWindow(pos);
    if (e != 0) return e;
    const size_t at = static_cast<size_t>(pos - buf_start_);
    const size_t take = std::min(n - done, buf_.size() - at);
    // A write-only window does not hold the file's bytes, so a dirty range
    // may only grow without gaps.
    if (!Readable() && dirty_end_ > dirty_begin_ &&
        (at > dirty_end_ || at + take < dirty_begin_)) {
      e = Flush();
      if (e != 0) return e;
    }
    // Bytes between the end of the file and the write read back as zeros.
    if (at > buf_valid_) {
      std::memset(buf_.data() + buf_valid_, 0, at - buf_valid_);
    }
    std::memcpy(buf_.data() + at, in + done, take);
    if (dirty_end_ <= dirty_begin_) {
      dirty_begin_ = at;
      dirty_end_ = at + take;
    } else {
      dirty_begin_ = std::min(dirty_begin_, at);
      dirty_end_ = std::max(dirty_end_, at + take);
    }
    buf_valid_ = std::max(buf_valid_, at + take);
    done += take;
  }
  return 0;
}

int OpenFile::Get(int64_t position, void* buf, size_t n, size_t* got) {
  if (got != nullptr) *got = 0;
  if (!Readable()) return err::kBadFileMode;
  if (position < 1 || position > kMaxPosition) return err::kBadRecordNumber;
  return ReadAt(position - 1, buf, n, got);
}

int OpenFile::Put(int64_t position, const void* buf, size_t n) {
  if (!Writable()) return RefusedWrite(*this);
  if (position < 1 || position > kMaxPosition) return err::kBadRecordNumber;
  return WriteAt(position - 1, buf, n);
}

int OpenFile::GetRecord(int64_t record, void* buf, size_t* got) {
  if (record < 1 || record > kMaxPosition / record_length_) {
    return err::kBadRecordNumber;
  }
  return Get((record - 1) * record_length_ + 1, buf,
             static_cast<size_t>(record_length_), got);
}

int OpenFile::PutRecord(int64_t record, const void* buf) {
  if (record < 1 || record > kMaxPosition / record_length_) {
    return err::kBadRecordNumber;
  }
  return Put((record - 1) * record_length_ + 1, buf,
             static_cast<size_t>(record_length_));
}

int OpenFile::LineInput(std::string* line, size_t max_length) {
  line->clear();
  if (!Readable()) return err::kBadFileMode;
  if (kind_ == Kind::kUnknown) {
    kind_ = file_->Regular() ? Kind::kRegular : Kind::kOther;
  }
  if (kind_ != Kind::kRegular) return err::kInputPastEnd;
  bool any = false;
  for (;;) {
    int e = MoveWindow(in_pos_);
    if (e != 0) return e;
    const size_t at = static_cast<size_t>(in_pos_ - buf_start_);
    if (at >= buf_valid_) return any ? 0 : err::kInputPastEnd;
    const uint8_t* from = buf_.data() + at;
    const uint8_t* end = buf_.data() + buf_valid_;
    const uint8_t* stop = LineEndIn(from, end);
    const size_t room = max_length - std::min(max_length, line->size());
    line->append(reinterpret_cast<const char*>(from),
                 std::min(room, static_cast<size_t>(stop - from)));
    in_pos_ += stop - from;
    any = true;
    if (stop == end) continue;  // the line goes on in the next window
    ++in_pos_;
    if (*stop == '\r') {
      // CR LF is one line end.
      e = MoveWindow(in_pos_);
      if (e != 0) return e;
      const size_t next = static_cast<size_t>(in_pos_ - buf_start_);
      if (next < buf_valid_ && buf_[next] == '\n') ++in_pos_;
    }
    return 0;
  }
}

int OpenFile::ReadChars(size_t n, std::string* out) {
  out->clear();
  if (!Readable()) return err::kBadFileMode;
  // In pieces: a count taken from a damaged length field must not make
  // room for more than the file holds.
  constexpr size_t kPiece = 65536;
  while (out->size() < n) {
    const size_t have = out->size();
    const size_t want = std::min(kPiece, n - have);
    out->resize(have + want);
    size_t got = 0;
    const int e = ReadAt(in_pos_, out->data() + have, want, &got);
    out->resize(have + got);
    in_pos_ += static_cast<int64_t>(got);
    if (e != 0) return e;
    if (got < want) break;
  }
  return out->empty() && n > 0 ? err::kInputPastEnd : 0;
}

bool OpenFile::AtEnd() {
  if (!Readable()) {
    int64_t length = 0;
    return Length(&length) != 0 || out_pos_ >= length;
  }
  // The window holding the input position ends short only at the end of
  // the file.
  if (MoveWindow(in_pos_) != 0) return true;
  return static_cast<size_t>(in_pos_ - buf_start_) >= buf_valid_;
}

int OpenFile::Seek(int64_t position) {
  if (position < 1 || position > kMaxPosition) return err::kBadRecordNumber;
  in_pos_ = out_pos_ = position - 1;
  return 0;
}

int64_t OpenFile::Tell() const {
  return (mode_ == 'I' ? in_pos_ : out_pos_) + 1;
}

int OpenFile::Print(std::string_view text) {
  if (!Writable()) return RefusedWrite(*this);
  const int e = WriteAt(out_pos_, text.data(), text.size());
  if (e == 0) out_pos_ += static_cast<int64_t>(text.size());
  return e;
}

int OpenFile::Length(int64_t* length) {
  const int e = file_->Length(length);
  if (e != 0) return e;
  if (dirty_end_ > dirty_begin_) {
    *length = std::max(*length, buf_start_ + static_cast<int64_t>(dirty_end_));
  }
  return 0;
}

int OpenFile::Truncate(int64_t length) {
  if (!Writable()) return RefusedWrite(*this);
  if (length < 0) return err::kBadRecordNumber;
  int e = Flush();
  if (e != 0) return e;
  e = file_->Truncate(length);
  if (e != 0) return e;
  if (loaded_) {
    if (length <= buf_start_) {
      DropWindow();
    } else if (buf_start_ + static_cast<int64_t>(buf_valid_) > length) {
      buf_valid_ = static_cast<size_t>(length - buf_start_);
    }
  }
  return 0;
}

}  // namespace vx2
