#include "files/file_access.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <new>

#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

constexpr int kDefaultRecordLength = 8192;

// What FOpen does after a failed attempt.
enum class Outcome { kSilent, kHeld, kBadPath, kNoMemory, kOther };

Outcome Classify(int error) {
  switch (error) {
    case err::kBadFileNameOrNumber:
    case err::kFileNotFound:
      return Outcome::kSilent;
    case err::kFileAlreadyOpen:
    case err::kPermissionDenied:
      return Outcome::kHeld;
    case err::kBadFileName:
    case err::kPathFileAccess:
    case err::kPathNotFound:
      return Outcome::kBadPath;
    case err::kOutOfMemory:
    case err::kOutOfStringSpace:
      return Outcome::kNoMemory;
    default:
      return Outcome::kOther;
  }
}

// The name after the last directory separator; names taken from the BBS's
// files may still use the DOS one.
std::string ShortName(const std::string& name) {
  const size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

int FreeNumber(const App& app) {
  for (int fn = 1; fn <= FileTable::kMaxFiles; ++fn) {
    if (!app.files.slots[static_cast<size_t>(fn)]) return fn;
  }
  return 0;
}

// Whether the process already holds the file open under another number.
// Its lock belongs to that descriptor; a second one must not try to lock
// again (open-file-description locks of one process conflict with each
// other) and leaves that lock alone when it is closed.
bool HeldByUs(const App& app, const FileKey& key) {
  if (!key.Known()) return false;
  for (const auto& slot : app.files.slots) {
    if (slot && slot->Raw().Key() == key) return true;
  }
  return false;
}

// Writes back what other numbers of the same file still buffer, so that a
// new descriptor (FSize on the open packet, a second reader) sees it. A
// failing write stays buffered with its owner, whose FClose reports it.
void FlushSiblings(App& app, const FileKey& key) {
  if (!key.Known()) return;
  for (auto& slot : app.files.slots) {
    if (slot && slot->Raw().Key() == key) slot->Flush();
  }
}

// When the descriptor that held the lock is closed while the file is still
// open under another number, that one takes the lock over, so the file
// stays protected as long as the program has it open.
void HandOverLock(App& app, const FileKey& key) {
  if (!key.Known()) return;
  for (auto& slot : app.files.slots) {
    if (slot && !slot->Locked() && slot->Raw().Key() == key) {
      if (slot->Raw().Lock(slot->Writable()) == 0) slot->SetLocked(true);
      return;
    }
  }
}

struct Attempt {
  char mode;
  const std::string& name;
  int record_length;
  bool must_exist;
  bool exclusive;
  // An exclusive creation first deletes any old file of the name.
  bool replace_old = true;
  // A symbolic link at the name is refused, not followed.
  bool no_follow = false;
};

// How often a file is opened again when its name has been given to another
// file between the open and the lock, before FOpen counts it as held.
constexpr int kReopens = 8;

// Opens the file of an attempt and locks it when sharing is available. A
// lock guards the file it was taken on; when the name meanwhile names
// another file (a replacement was renamed over it), the lock guards what
// nobody finds any more, so the name is opened again. *read_only and
// *locked tell how it ended.
int OpenLocked(App& app, const Attempt& a, OpenRequest request,
               std::unique_ptr<PlatformFile>* out, bool* read_only,
               bool* locked) {
  FileServices& fs = app.sys.fs;
  for (int reopen = 0;; ++reopen) {
    std::unique_ptr<PlatformFile> file;
    int e = fs.Open(request, &file);
    *read_only = request.access == FileAccess::kRead;
    if (e == err::kPermissionDenied && (a.mode == 'B' || a.mode == 'R') &&
        !a.exclusive) {
      // A file that may be read but not written (a read-only resource or
      // node file) is still opened, for reading; its writes are refused.
      OpenRequest reading = request;
      reading.access = FileAccess::kRead;
      reading.create = false;
      if (fs.Open(reading, &file) == 0) {
        e = 0;
        *read_only = true;
      }
    }
    if (e != 0) return e;
    const bool ours = HeldByUs(app, file->Key());
    if (ours) FlushSiblings(app, file->Key());
    *locked = app.host.sharing && !ours;
    if (*locked) {
      e = file->Lock(!*read_only);
      if (e != 0) return e;
      const FileKey key = file->Key();
      if (key.Known() && fs.KeyOf(a.name) != key) {
        file->Unlock();
        // A file created anew that lost its name is made anew by the next
        // attempt, which deletes what took the name.
        if (a.exclusive || reopen + 1 >= kReopens) {
          return err::kPermissionDenied;
        }
        continue;
      }
    }
    *out = std::move(file);
    return 0;
  }
}

int TryOpen(App& app, const Attempt& a, std::unique_ptr<OpenFile>* out) {
  FileServices& fs = app.sys.fs;
  if (a.exclusive && a.replace_old) {
    // Every old file of the name, in whatever case.
    for (int left = 8; left > 0 && !fs.Resolve(a.name).empty(); --left) {
      const int e = fs.Delete(a.name);
      if (e != 0 && e != err::kFileNotFound) return e;
    }
  }
  OpenRequest request;
  request.path = a.name;
  request.access = a.mode == 'I'   ? FileAccess::kRead
                   : a.mode == 'O' ? FileAccess::kWrite
                                   : FileAccess::kReadWrite;
  request.create = a.exclusive || (!a.must_exist && a.mode != 'I');
  request.exclusive = a.exclusive;
  // A name the operator typed, and the text the program writes (the error
  // log), go into the file of that name, never through a link planted
  // there to a file elsewhere.
  request.no_follow = a.no_follow || a.mode == 'A' || a.mode == 'O';
  std::unique_ptr<PlatformFile> file;
  bool read_only = false;
  bool lock = false;
  int e = OpenLocked(app, a, request, &file, &read_only, &lock);
  if (e != 0) return e;
  // "O" empties the file only once it is locked: a file that another
  // program holds is never truncated under it. A file just created
  // exclusively is empty: cutting it would only make the file system write
  // all that follows to the disk when it is closed, as it does for a file
  // emptied and written again.
  if (a.mode == 'O' && !a.exclusive) {
    e = file->Truncate(0);
    if (e != 0) return e;
  }
  auto open = std::make_unique<OpenFile>(a.mode, a.name, a.record_length,
                                         std::move(file));
  open->SetLocked(lock);
  if (read_only) open->SetReadOnly();
  if (a.mode == 'A') {
    int64_t length = 0;
    e = open->Length(&length);
    if (e != 0) return e;
    open->Seek(length + 1);
  }
  *out = std::move(open);
  return 0;
}

void ReportHeld(App& app, const std::string& short_name, int tries, int fn,
                int error) {
  const std::string text =
      "Opening " + short_name + ", Tries = " + std::to_string(tries);
  if (app.scr.console_mode) {
    // Ended by a carriage return only: the next report overwrites it.
    app.sys.console.Write(text + "\r");
    return;
  }
  ShowMain(app);
  Message(app, 1, text);
  Message(app, 2,
          "File Handle: " + std::to_string(fn) + " | " +
              "ErrLevel: " + std::to_string(error));
}

void ReportTimeout(App& app, const std::string& short_name) {
  const std::string text = std::string("Error: ") + "TIMEOUT" + " - " +
                           "Unable to " + "open " + short_name + "!";
  if (app.scr.console_mode) {
    ConsoleLine(app, "");
    ConsoleLine(app, text);
    ConsoleLine(app, "");
    Delay(app, 1, false);
    return;
  }
  ShowMain(app);
  Message(app, 1, text);
  Message(app, 2, "Press any key...");
  Delay(app, 15, true);
}

void ReportBadPath(App& app, char mode, int fn, const std::string& short_name) {
  if (!app.scr.console_mode) ShowMain(app);
  LoTone(app);
  const std::string line1 = "Opening " + std::string("[") + mode +
                            std::to_string(fn) + "]" + " " + short_name;
  const std::string line2 = std::string("Error: ") + "Unable to " + "open " +
                            "file!  [Bad path/filename?]";
  if (app.scr.console_mode) {
    ConsoleLine(app, "");
    ConsoleLine(app, line1);
    ConsoleLine(app, "");
    ConsoleLine(app, line2);
    ConsoleLine(app, "");
    Delay(app, 1, false);
    return;
  }
  Message(app, 1, line1);
  Message(app, 2, line2);
}

int16_t OpenNumbered(App& app, std::string_view mode_code,
                     const std::string& name, int record_length,
                     bool must_exist, bool exclusive, bool replace_old = true,
                     bool no_follow = false) {
  try {
    if (record_length <= 0) record_length = kDefaultRecordLength;
    // A file that must exist and is missing gives 0 without a word. It is
    // looked for only when an open fails: an open that succeeds found it.
    const auto missing = [&] {
      return must_exist && app.sys.fs.Resolve(name).empty();
    };
    const std::string short_name = ShortName(name);
    const int fn = FreeNumber(app);
    if (fn == 0) {
      if (missing()) return 0;
      ErrLog(app, err::kTooManyFiles, "FOpen");
      return 0;
    }
    if (mode_code.size() != 1) return 0;
    const char mode = static_cast<char>(
        std::toupper(static_cast<unsigned char>(mode_code[0])));
    if (std::string_view("ABIOR").find(mode) == std::string_view::npos) {
      return 0;
    }
    if (exclusive && mode == 'I') return 0;
    const Attempt attempt{mode,      name,        record_length, must_exist,
                          exclusive, replace_old, no_follow};
    for (int tries = 1;; ++tries) {
      std::unique_ptr<OpenFile> file;
      const int error = TryOpen(app, attempt, &file);
      if (error == 0) {
        app.files.slots[static_cast<size_t>(fn)] = std::move(file);
        return static_cast<int16_t>(fn);
      }
      if (missing()) return 0;
      // A name that must be new and exists: nothing to wait for.
      if (error == err::kFileExists && exclusive && !replace_old) return 0;
      switch (Classify(error)) {
        case Outcome::kSilent:
        case Outcome::kNoMemory:
          return 0;
        case Outcome::kBadPath:
          ReportBadPath(app, mode, fn, short_name);
          return 0;
        case Outcome::kHeld:
          ReportHeld(app, short_name, tries, fn, error);
          break;
        case Outcome::kOther:
          // Returns only for the ignored class; such an error is retried,
          // counted like a held file so that it cannot last for ever.
          ErrLog(app, error, "FOpen");
          break;
      }
      if (tries + 1 > app.set.max_retry) {
        ReportTimeout(app, short_name);
        return 0;
      }
      Delay(app, 1, false);
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace

int16_t FOpen(App& app, std::string_view mode, const std::string& name,
              int record_length, bool must_exist) {
  return OpenNumbered(app, mode, name, record_length, must_exist, false);
}

int16_t FCreate(App& app, std::string_view mode, const std::string& name,
                int record_length) {
  return OpenNumbered(app, mode, name, record_length, false, true);
}

int16_t FOpenNoLink(App& app, std::string_view mode, const std::string& name,
                    bool create_new) {
  return OpenNumbered(app, mode, name, 0, !create_new, create_new, false, true);
}

namespace {

void CloseNumbered(App& app, int16_t fn) {
  if (!IsOpen(app, fn)) return;
  // Out of the table first: the error report closes every file itself.
  std::unique_ptr<OpenFile> file =
      std::move(app.files.slots[static_cast<size_t>(fn)]);
  int error = file->Flush();
  const bool locked = file->Locked();
  const FileKey key = locked ? file->Raw().Key() : FileKey{};
  if (locked && !file->Raw().CloseUnlocks()) {
    const int unlock = file->Raw().Unlock();
    if (error == 0) error = unlock;
  }
  file.reset();
  if (locked) HandOverLock(app, key);
  if (error != 0) ErrLog(app, error, "FClose");
}

}  // namespace

void FClose(App& app, int16_t fn) { CloseNumbered(app, fn); }

void FKill(App& app, const std::string& name) {
  const std::string found = app.sys.fs.Resolve(name);
  if (found.empty()) return;
  const int error = app.sys.fs.Delete(found);
  if (error != 0 && error != err::kFileNotFound) ErrLog(app, error, "FKill");
}

int32_t FSize(App& app, const std::string& name) {
  if (app.sys.fs.Resolve(name).empty()) return 0;
  const int16_t fn = FOpen(app, "B", name, 0, true);
  if (fn == 0) return 0;
  int64_t length = 0;
  const int error = FFile(app, fn)->Length(&length);
  FClose(app, fn);
  if (error != 0) {
    ErrLog(app, error, "FSize");
    return 0;
  }
  return static_cast<int32_t>(
      std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
}

bool IsOpen(App& app, int16_t fn) { return FFile(app, fn) != nullptr; }

OpenFile* FFile(App& app, int16_t fn) {
  if (fn < 1 || fn > FileTable::kMaxFiles) return nullptr;
  return app.files.slots[static_cast<size_t>(fn)].get();
}

}  // namespace vx2
