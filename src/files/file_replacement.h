// Replacing a file whole, the one way the program puts new content in the
// place of a file that others read but do not append to (BRIQ.INI and its
// backup). A packet is never replaced: it keeps its file
// (files/packet_journal.h).
//
// The new content goes into a temporary file in the same directory, created
// anew (never through a planted link) and locked. Before it takes the old
// file's name it is given the old file's permission bits (and its owner and
// group where the process may set them), flushed to the disk, and checked
// to be still the file under the temporary name. It is then renamed over
// the old file while the caller still holds the old file open and locked,
// and the directory is flushed. So at every instant the old or the new file
// exists whole, and a process that waits for the old file's lock gets it
// only once the new file is in place: one that checks the name after its
// lock, as FOpen does, finds the new file (one that does not writes to
// the old one, which is gone).
#ifndef VX2_FILES_FILE_REPLACEMENT_H_
#define VX2_FILES_FILE_REPLACEMENT_H_

#include <functional>
#include <memory>
#include <string>

#include "platform/file_services.h"

namespace vx2 {

class FileReplacement {
 public:
  // `target`: the path of the file to replace (it need not exist yet);
  // `temp`: the temporary file's path, in the same directory.
  FileReplacement(FileServices& fs, std::string target, std::string temp);
  // Deletes the temporary file unless it became the target.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Creates the temporary file anew, after deleting an old one that no
  // running program holds locked (one that is held gives
  // kPermissionDenied). An error number.
  int Create();
  // The temporary file, empty after Create, for the new content.
  PlatformFile& File() { return *temp_file_; }
  // Puts the temporary file in the target's place. `old` is the target as
  // the caller holds it open and locked, whose permission bits, owner and
  // group the new file takes; for a target that does not exist yet, the
  // file whose attributes a new file should have (the file it copies), or
  // nullptr for the defaults. The caller closes `old` afterwards. An error
  // number; on failure the target is as it was and the temporary file is
  // gone.
  int Commit(PlatformFile* old);
  // Gives up: the temporary file goes, the target stays as it was.
  void Discard();

 private:
  FileServices& fs_;
  std::string target_;
  std::string temp_;
  std::unique_ptr<PlatformFile> temp_file_;
  FileKey temp_key_;
};

// The whole replacement in one call: creates the temporary file, lets
// `write` fill it (it returns an error number), and commits it as
// FileReplacement::Commit does with `old`. An error number: that of
// `write`, or of the replacement; on any failure the target is as it was.
int ReplaceFile(FileServices& fs, const std::string& target,
                const std::string& temp, PlatformFile* old,
                const std::function<int(PlatformFile& temp_file)>& write);

// Creates a file of the program's own anew in a shared directory: after
// deleting an old one that no running program holds (one that is held
// gives kPermissionDenied), exclusively (never through a planted link),
// for reading and writing, locked so that no other program takes it for a
// leftover. *key is the file's, to tell it from a file that takes its name
// later. An error number.
int CreateAnew(FileServices& fs, const std::string& path,
               std::unique_ptr<PlatformFile>* file, FileKey* key);

// Deletes a file that a program left behind (in whatever letter case it
// exists), unless another process holds it locked: then it stays, and the
// result is kPermissionDenied. 0 when the file is gone or was not there;
// another error number when it could not be deleted.
int DeleteUnlessHeld(FileServices& fs, const std::string& path);

}  // namespace vx2

#endif  // VX2_FILES_FILE_REPLACEMENT_H_
