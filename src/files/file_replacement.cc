#include "files/file_replacement.h"

#include "platform/error_numbers.h"

namespace vx2 {
namespace {

std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

FileReplacement::FileReplacement(FileServices& fs, std::string target,
                                 std::string temp)
    : fs_(fs), target_(std::move(target)), temp_(std::move(temp)) {}

FileReplacement::~FileReplacement() { Discard(); }

int FileReplacement::Create() {
  Discard();
  // Without locks nobody else knows the new name anyway.
  return CreateAnew(fs_, temp_, &temp_file_, &temp_key_);
}

int FileReplacement::Commit(PlatformFile* old) {
  if (temp_file_ == nullptr) return err::kBadFileNameOrNumber;
  int e = err::kNone;
  FileAttributes attributes;
  if (old != nullptr && old->Attributes(&attributes)) {
    e = temp_file_->SetAttributes(attributes);
  }
  if (e == err::kNone) e = temp_file_->Sync();
  // Someone else's file under the temporary name must never become the
  // target.
  if (e == err::kNone && temp_key_.Known() && fs_.KeyOf(temp_) != temp_key_) {
    e = err::kPermissionDenied;
  }
  if (e == err::kNone) e = fs_.Rename(temp_, target_);
  if (e != err::kNone) {
    Discard();
    return e;
  }
  // The rename is done; a failing flush of the directory changes nothing
  // that could be repaired here.
  fs_.SyncDir(DirOf(target_));
  temp_file_.reset();
  return err::kNone;
}

void FileReplacement::Discard() {
  if (temp_file_ == nullptr) return;
  // Only the file this replacement made: another program (or the end of
  // the program) may have deleted it and given the name to a new file.
  if (!temp_key_.Known() || fs_.KeyOf(temp_) == temp_key_) fs_.Delete(temp_);
  temp_file_.reset();
}

int ReplaceFile(FileServices& fs, const std::string& target,
                const std::string& temp, PlatformFile* old,
                const std::function<int(PlatformFile& temp_file)>& write) {
  FileReplacement replacement(fs, target, temp);
  if (const int e = replacement.Create(); e != err::kNone) return e;
  if (const int e = write(replacement.File()); e != err::kNone) return e;
  return replacement.Commit(old);
}

int CreateAnew(FileServices& fs, const std::string& path,
               std::unique_ptr<PlatformFile>* file, FileKey* key) {
  if (const int e = DeleteUnlessHeld(fs, path); e != err::kNone) return e;
  OpenRequest request;
  request.path = path;
  request.access = FileAccess::kReadWrite;
  request.exclusive = true;
  if (const int e = fs.Open(request, file); e != err::kNone) {
    file->reset();
    return e;
  }
  (*file)->Lock(true);
  *key = (*file)->Key();
  return err::kNone;
}

int DeleteUnlessHeld(FileServices& fs, const std::string& path) {
  // Every file of the name, in whatever letter case.
  for (int left = 8; left > 0; --left) {
    const std::string found = fs.Resolve(path);
    if (found.empty()) return err::kNone;
    OpenRequest request;
    request.path = found;
    request.access = FileAccess::kReadWrite;
    // A planted link is looked at, and deleted, as itself.
    request.no_follow = true;
    std::unique_ptr<PlatformFile> file;
    int e = fs.Open(request, &file);
    if (e == err::kPermissionDenied) {
      request.access = FileAccess::kRead;
      e = fs.Open(request, &file);
    }
    // A writer holds its file exclusively, so a shared lock is enough to
    // tell when only reading is possible.
    if (e == err::kNone &&
        file->Lock(request.access == FileAccess::kReadWrite) ==
            err::kPermissionDenied) {
      return err::kPermissionDenied;
    }
    e = fs.Delete(found);
    if (e != err::kNone && e != err::kFileNotFound) return e;
  }
  return err::kNone;
}

}  // namespace vx2
