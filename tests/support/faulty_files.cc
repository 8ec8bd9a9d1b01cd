/*
 * Puts a layer over the POSIX file services that makes chosen calls fail, stop short or end the
 * process. The setters of FaultyFiles fill one Faults record, and each FaultyFile made by Open
 * points to that same record, so a fault set or cleared later also reaches files already open.
 * Since that pointer is not owned, the FaultyFiles object must outlive the files it opened. Faults
 * are looked up by the upper-cased last part of the path, so files of one name in different
 * directories share them.
 */
#include "support/faulty_files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/error_numbers.h"

namespace vx2::test {
namespace {

// "NETA/p1.net" gives "P1.NET"; a path without a slash is taken whole. The cast to unsigned char
// is needed because toupper is undefined for negative values.
std::string UpperShortName(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  for (char& c : name) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

// Owns the real file. name_ is fixed at opening, so a later rename does not change which faults
// apply.
class FaultyFile : public PlatformFile {
 public:
  FaultyFile(std::unique_ptr<PlatformFile> real, std::string name,
             FaultyFiles::Faults* faults)
      : real_(std::move(real)), name_(std::move(name)), faults_(faults) {}

  // Whether the file has a bad spot in the 0-based range.
  bool BadIn(int64_t offset, int64_t n) const {
    auto it = faults_->read_errors.find(name_);
    if (it == faults_->read_errors.end()) return false;
    for (int64_t bad : it->second) {
      // The end is exclusive: a read of 5 bytes at 10 covers 10 to 14 and misses a bad spot at 15.
      if (bad >= offset && bad < offset + n) return true;
    }
    return false;
  }

  // How many of n bytes the file may still take before it stops (as a
  // killed run would); n when it never stops.
  int64_t Allowed(int64_t n) {
    auto it = faults_->stops.find(name_);
    if (it == faults_->stops.end()) return n;
    return std::min(n, it->second.bytes);
  }
  // Counts n bytes written; the stop once they were fewer than asked.
  int Wrote(int64_t n, int64_t asked) {
    // With 10 bytes left, a write of 4 passes and leaves 6; a write of 8 then gets 6 through and
    // fails. A write that uses up the rest exactly still succeeds, and the next one fails.
    auto it = faults_->stops.find(name_);
    if (it == faults_->stops.end()) return err::kNone;
    it->second.bytes -= n;
    if (n == asked && (asked > 0 || it->second.bytes > 0)) return err::kNone;
    if (it->second.die) ::_exit(9);
    return err::kDeviceIo;
  }

  int ReadAt(int64_t offset, void* buf, size_t n, size_t* got) override {
    ++faults_->reads;
    // With reach 100, a read of 4 bytes at 96 does not trigger the change, one of 5 does.
    if (auto it = faults_->read_changes.find(name_);
        it != faults_->read_changes.end() && it->second.change &&
        offset + static_cast<int64_t>(n) > it->second.reach) {
      // Moved out and emptied before it runs, so that it fires once even if the change itself
      // reads this file, and survives a Clear() made from within.
      const std::function<void()> change = std::move(it->second.change);
      it->second.change = nullptr;
      change();
    }
    if (BadIn(offset, static_cast<int64_t>(n))) {
      *got = 0;
      return err::kDeviceIo;
    }
    return real_->ReadAt(offset, buf, n, got);
  }

  int WriteAt(int64_t offset, const void* buf, size_t n) override {
    // The stop comes before the disk budget; a write cut short here is neither counted nor charged
    // to the budget.
    if (const int64_t k = Allowed(static_cast<int64_t>(n));
        k < static_cast<int64_t>(n)) {
      if (k > 0) real_->WriteAt(offset, buf, static_cast<size_t>(k));
      return Wrote(k, static_cast<int64_t>(n));
    }
    Wrote(static_cast<int64_t>(n), static_cast<int64_t>(n));
    ++faults_->writes;
    int64_t& budget = faults_->write_budget;
    // With a budget of 10, a write of 16 puts down 10 bytes and fails. The budget is then 0, so
    // further non-empty writes fail with nothing written; a negative budget means no limit.
    if (budget >= 0 && static_cast<int64_t>(n) > budget) {
      const size_t fits = static_cast<size_t>(budget);
      budget = 0;
      if (fits > 0) real_->WriteAt(offset, buf, fits);
      return err::kDiskFull;
    }
    if (budget >= 0) budget -= static_cast<int64_t>(n);
    return real_->WriteAt(offset, buf, n);
  }

  // Whole when the disk has room for all of it, else piece by piece up to
  // where the disk fills.
  int WriteGathered(int64_t offset, const ByteSpan* pieces,
                    size_t count) override {
    size_t bytes = 0;
    for (size_t i = 0; i < count; ++i) bytes += pieces[i].size;
    int64_t& budget = faults_->write_budget;
    // Handed to the base class before anything is counted or charged here, so that the pieces are
    // not charged twice.
    if ((budget >= 0 && static_cast<int64_t>(bytes) > budget) ||
        faults_->stops.count(name_) > 0) {
      return PlatformFile::WriteGathered(offset, pieces, count);
    }
    ++faults_->writes;
    if (budget >= 0) budget -= static_cast<int64_t>(bytes);
    return real_->WriteGathered(offset, pieces, count);
  }

  // Kernel copies meet the same full disk and bad spots as reads and
  // writes.
  int CopyFrom(PlatformFile& source, int64_t source_offset, int64_t offset,
               int64_t n, int64_t* copied) override {
    *copied = 0;
    auto* from = dynamic_cast<FaultyFile*>(&source);
    // A file that stops is written piece by piece.
    if (faults_->refuse_copy || from == nullptr ||
        faults_->stops.count(name_) > 0) {
      // No error and nothing copied: the caller has to read and write instead.
      return 0;
    }
    // One bad spot in the range fails the whole copy, with nothing copied.
    if (from->BadIn(source_offset, n)) return err::kDeviceIo;
    ++faults_->kernel_copies;
    int64_t& budget = faults_->write_budget;
    if (budget >= 0 && n > budget) {
      const int64_t fits = budget;
      budget = 0;
      if (fits > 0) {
        real_->CopyFrom(*from->real_, source_offset, offset, fits, copied);
      }
      return err::kDiskFull;
    }
    const int e =
        real_->CopyFrom(*from->real_, source_offset, offset, n, copied);
    // Charged afterwards with what was really copied, which may be less than n.
    if (budget >= 0) budget -= *copied;
    return e;
  }

  int Length(int64_t* length) override { return real_->Length(length); }
  int Truncate(int64_t length) override {
    // A change of length uses up no bytes, but fails or ends the process once none are left.
    if (Allowed(1) < 1) return Wrote(0, 1);
    return real_->Truncate(length);
  }
  int Sync() override {
    const int e = real_->Sync();
    // Tested after the real flush, so the data has been handed to it when the process ends. _exit
    // runs no destructors, which leaves files behind as a kill would.
    if (!faults_->die_after_sync.empty() && faults_->die_after_sync == name_) {
      ::_exit(9);
    }
    return e;
  }
  void StartWriteBack(int64_t offset, int64_t length) override {
    real_->StartWriteBack(offset, length);
  }
  int Lock(bool exclusive) override { return real_->Lock(exclusive); }
  int Unlock() override { return real_->Unlock(); }
  FileKey Key() override { return real_->Key(); }
  bool Attributes(FileAttributes* out) override {
    return real_->Attributes(out);
  }
  int SetAttributes(const FileAttributes& a) override {
    return real_->SetAttributes(a);
  }
  bool Regular() override { return real_->Regular(); }

 private:
  std::unique_ptr<PlatformFile> real_;
  std::string name_;
  FaultyFiles::Faults* faults_;
};

}  // namespace

void FaultyFiles::ReadErrorAt(const std::string& name, int64_t offset) {
  // Bad spots add up for a name, whereas the setters below replace the earlier fault of that name.
  faults_.read_errors[UpperShortName(name)].push_back(offset);
}

void FaultyFiles::FailOpen(const std::string& name, int error, int times,
                           bool for_writing) {
  faults_.open_faults[UpperShortName(name)] = {error, times, for_writing};
}

void FaultyFiles::BeforeReadPast(const std::string& name, int64_t reach,
                                 std::function<void()> change) {
  faults_.read_changes[UpperShortName(name)] = {reach, std::move(change)};
}

void FaultyFiles::ReplaceAfterOpen(const std::string& name,
                                   const std::string& replacement) {
  faults_.replace_after_open[UpperShortName(name)] = replacement;
}

void FaultyFiles::StopWritingTo(const std::string& name, int64_t bytes,
                                bool die) {
  faults_.stops[UpperShortName(name)] = {bytes, die};
}

void FaultyFiles::DieAfterSyncOf(const std::string& name) {
  faults_.die_after_sync = UpperShortName(name);
}

// Reset field by field because assigning a fresh Faults would also zero the counts. A new kind of
// fault needs its own line here.
void FaultyFiles::Clear() {
  faults_.stops.clear();
  faults_.die_after_sync.clear();
  faults_.write_budget = -1;
  faults_.read_errors.clear();
  faults_.open_faults.clear();
  faults_.refuse_copy = false;
  faults_.replace_after_open.clear();
  faults_.read_changes.clear();
}

int FaultyFiles::Open(const OpenRequest& request,
                      std::unique_ptr<PlatformFile>* file) {
  ++faults_.opens;
  const std::string name = UpperShortName(request.path);
  auto it = faults_.open_faults.find(name);
  // With times 2, two openings fail (2, 1, 0) and the third goes through; -1 is not counted down
  // and fails until cleared.
  if (it != faults_.open_faults.end() && it->second.times != 0 &&
      (!it->second.for_writing || request.access != FileAccess::kRead)) {
    if (it->second.times > 0) --it->second.times;
    return it->second.error;
  }
  std::unique_ptr<PlatformFile> real;
  const int e = posix_.Open(request, &real);
  if (e != 0) return e;
  auto replace = faults_.replace_after_open.find(name);
  // The handle keeps the old file while the path now names the replacement. Erased after use, so
  // it happens once; an opening that failed above does not use it up.
  if (replace != faults_.replace_after_open.end()) {
    posix_.Rename(replace->second, request.path);
    faults_.replace_after_open.erase(replace);
  }
  *file = std::make_unique<FaultyFile>(std::move(real), name, &faults_);
  return 0;
}

std::string FaultyFiles::Resolve(const std::string& path) {
  return posix_.Resolve(path);
}

std::vector<std::string> FaultyFiles::List(const std::string& dir,
                                           const std::string& mask) {
  return posix_.List(dir, mask);
}

int FaultyFiles::Delete(const std::string& path) { return posix_.Delete(path); }

int FaultyFiles::Rename(const std::string& from, const std::string& to) {
  return posix_.Rename(from, to);
}

bool FaultyFiles::DirExists(const std::string& dir) {
  return posix_.DirExists(dir);
}

// The write budget does not show here, so a program that checks the space first can still meet a
// full disk while writing.
int64_t FaultyFiles::FreeBytes(const std::string& dir) {
  return posix_.FreeBytes(dir);
}

int FaultyFiles::SyncDir(const std::string& dir) { return posix_.SyncDir(dir); }

bool FaultyFiles::SharingAvailable() { return posix_.SharingAvailable(); }

FileKey FaultyFiles::KeyOf(const std::string& path) {
  return posix_.KeyOf(path);
}

}  // namespace vx2::test
