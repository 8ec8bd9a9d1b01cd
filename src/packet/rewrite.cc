#include "packet/rewrite.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "files/file_access.h"
#include "files/file_names.h"
#include "files/packet_journal.h"
#include "packet/item_header.h"
#include "packet/rewrite_copy.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/questions.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

std::string NetPrefix(const App& app) {
  return app.pkt.net_name.empty() ? std::string() : app.pkt.net_name + " ";
}

std::string UnableText(const App& app, const std::string& file) {
  return "Unable to rewrite " + NetPrefix(app) + file + "!";
}

std::string FailureText(const App& app, const std::string& file,
                        CopyOutcome outcome) {
  return outcome == CopyOutcome::kDiskFull
             ? std::string("Disk is full!  Can't rewrite!")
             : UnableText(app, file);
}

// The packet-list entry of the packet (first match), 0 when there is none
// or the packet came from the alternate path.
size_t FindEntry(const App& app, const std::string& dir,
                 const std::string& file) {
  if (!app.start.alt_path.empty()) return 0;
  const PacketLists& lists = app.lists;
  for (size_t k = 1; k < lists.packs.size(); ++k) {
    const PacketEntry& p = lists.packs[k];
    if (p.net < lists.nets.size() && lists.nets[p.net].dir == dir &&
        p.file == file) {
      return k;
    }
  }
  return 0;
}

// The name of the loaded packet's item index file.
std::string IndexName(App& app) {
  const OpenFile* index = FFile(app, app.pkt.index_fn);
  return index != nullptr ? index->Name()
                          : Index(app.host.temp_dir, app.pkt.file);
}

// The index is deleted right after: what it still buffers (flag changes)
// is not written, which on a full disk would fail once more.
void ClosePacketFiles(App& app) {
  if (OpenFile* index = FFile(app, app.pkt.index_fn)) index->DropWrites();
  FClose(app, app.pkt.packet_fn);
  FClose(app, app.pkt.index_fn);
  app.pkt.packet_fn = 0;
  app.pkt.index_fn = 0;
  app.pkt.index.clear();
}

// The new bytes go to the packet's journal, once the free space is known
// to hold them.
class JournalTarget : public CopyTarget {
 public:
  JournalTarget(App& app, const std::string& dir, TailRewrite& tail)
      : app_(app), dir_(dir), tail_(tail) {}

  int Open(int64_t offset, int64_t most, PlatformFile** file) override {
    const int64_t free = app_.sys.fs.FreeBytes(dir_);
    if (free >= 0 && free < JournalBytes(most)) {
      needed_ = JournalBytes(most);
      return err::kDiskFull;
    }
    if (const int e = tail_.Begin(offset); e != err::kNone) {
      open_failed_ = true;
      return e;
    }
    *file = &tail_.Tail();
    return err::kNone;
  }

  // Bytes the copy needed when the free space was too small; 0 otherwise.
  int64_t needed() const { return needed_; }
  bool open_failed() const { return open_failed_; }

 private:
  App& app_;
  const std::string& dir_;
  TailRewrite& tail_;
  int64_t needed_ = 0;
  bool open_failed_ = false;
};

// Copies the items into the journal; a failure keeps the packet.
CopyResult Copy(App& app, OpenFile& packet, JournalTarget& target) {
  try {
    // What the loaded packet still buffers is in the file before the copy
    // reads it there.
    int64_t length = 0;
    int e = packet.Flush();
    if (e == 0) e = packet.Raw().Length(&length);
    if (e != 0) return CopyResult{ClassifyCopyError(e), e, false, 0, 0};
    return CopyItems(app, packet.Raw(), length, app.pkt.scanned_end, target);
  } catch (const std::bad_alloc&) {
    return CopyResult{CopyOutcome::kMemory, err::kOutOfMemory, false, 0, 0};
  }
}

std::string NoRoomText(const App& app, const std::string& file,
                       int64_t needed) {
  return "Not enough free space to rewrite " + NetPrefix(app) + file + " (" +
         std::to_string(needed) + " bytes needed)!";
}

void RewriteFile(App& app, const std::string& dir, const std::string& file) {
  OpenFile* packet = FFile(app, app.pkt.packet_fn);
  if (packet == nullptr || FFile(app, app.pkt.index_fn) == nullptr) {
    ErrorPause(app, UnableText(app, file));
    return;
  }
  const size_t entry = FindEntry(app, dir, file);
  const std::string index_name = IndexName(app);
  TailRewrite tail(app.sys.fs, packet->Raw(), dir + file);
  JournalTarget target(app, dir, tail);
  Message(app, 1, "Rewriting " + NetPrefix(app) + file);
  Message(app, 2, "");

  CopyResult copy = Copy(app, *packet, target);
  if (target.needed() > 0 || target.open_failed()) {
    // Nothing was written: the packet stays loaded as it is.
    tail.Discard();
    ErrorPause(app, target.needed() > 0 ? NoRoomText(app, file, target.needed())
                                        : UnableText(app, file));
    return;
  }
  // A run-time error of the copy goes to the common report; one of the
  // journal (a refused creation, a failing flush) is this operation's own
  // failure.
  const bool report = copy.outcome == CopyOutcome::kError;
  const int64_t new_length = copy.offset + copy.length;
  if (copy.outcome == CopyOutcome::kDone) {
    // The packet stays open and locked while its new bytes go in: a
    // program waiting for the lock appends to the new packet.
    const int e = copy.changed ? tail.Commit() : err::kNone;
    copy.outcome = ClassifyCopyError(e);
    copy.error = e;
  }
  if (copy.outcome == CopyOutcome::kDone) {
    ClosePacketFiles(app);
    if (entry > 0 && new_length >= kHeaderSize) {
      app.lists.packs[entry].size = static_cast<int32_t>(
          std::min<int64_t>(new_length, std::numeric_limits<int32_t>::max()));
    } else if (entry > 0) {
      // Nothing was kept: the packet is empty, too small for the list. Its
      // file stays, so that what a program waiting for the lock appends to
      // it is not lost with a deleted file.
      app.lists.packs.erase(app.lists.packs.begin() +
                            static_cast<std::ptrdiff_t>(entry));
    }
  }
  if (copy.outcome == CopyOutcome::kDone) {
    // The browser loads the packet anew, with a new index.
    FKill(app, index_name);
    app.counts.Reset();
    app.search.Reset();
    return;
  }

  // The packet stays as it was and the journal goes; or, when the packet
  // had begun to change, the journal stays and the next pre-scan
  // completes the rewrite from it.
  tail.Discard();
  if (report) ErrLog(app, copy.error, "Rewrite");
  ClosePacketFiles(app);
  FKill(app, index_name);
  ErrorPause(app, FailureText(app, file, copy.outcome));
}

}  // namespace

void Rewrite(App& app, const std::string& dir, const std::string& file) {
  try {
    RewriteFile(app, dir, file);
  } catch (const std::bad_alloc&) {
    // The journal has gone; the packet is whole.
    ClosePacketFiles(app);
    ErrorPause(app, UnableText(app, file));
  }
}

}  // namespace vx2
