#include "packet/rewrite.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "files/file_access.h"
#include "files/file_names.h"
#include "files/file_replacement.h"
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
// A packet whose name is gone (to its copy, or deleted) is freed by the
// file system without the program waiting for it.
void ClosePacketFiles(App& app, bool replaced = false) {
  if (OpenFile* index = FFile(app, app.pkt.index_fn)) index->DropWrites();
  if (replaced) {
    FCloseReplaced(app, app.pkt.packet_fn);
  } else {
    FClose(app, app.pkt.packet_fn);
  }
  FClose(app, app.pkt.index_fn);
  app.pkt.packet_fn = 0;
  app.pkt.index_fn = 0;
  app.pkt.index.clear();
}

// Copies the items into the temporary file; a failure keeps the packet.
CopyResult Copy(App& app, OpenFile& packet, FileReplacement& temp) {
  try {
    // What the loaded packet still buffers is in the file before the copy
    // reads it there.
    int64_t length = 0;
    int e = packet.Flush();
    if (e == 0) e = packet.Raw().Length(&length);
    if (e != 0) return CopyResult{ClassifyCopyError(e), e, 0};
    return CopyItems(app, packet.Raw(), length, temp.File());
  } catch (const std::bad_alloc&) {
    return CopyResult{CopyOutcome::kMemory, err::kOutOfMemory, 0};
  }
}

void RewriteFile(App& app, const std::string& dir, const std::string& file) {
  OpenFile* packet = FFile(app, app.pkt.packet_fn);
  if (packet == nullptr || FFile(app, app.pkt.index_fn) == nullptr) {
    ErrorPause(app, UnableText(app, file));
    return;
  }
  const size_t entry = FindEntry(app, dir, file);
  const std::string index_name = IndexName(app);
  FileReplacement temp(app.sys.fs, dir + file,
                       dir + TFName(app.start.instance));
  if (temp.Create() != 0) {
    ErrorPause(app, UnableText(app, file));
    return;
  }
  Message(app, 1, "Rewriting " + NetPrefix(app) + file);
  Message(app, 2, "");

  CopyResult copy = Copy(app, *packet, temp);
  // A run-time error of the copy goes to the common report; one of the
  // replacement (a refused rename) is this operation's own failure.
  bool report = copy.outcome == CopyOutcome::kError;
  if (copy.outcome == CopyOutcome::kDone && copy.length >= kHeaderSize) {
    // The packet stays open and locked until the copy has its name: a
    // program waiting for the lock then finds the new packet.
    const int e = temp.Commit(&packet->Raw());
    copy.outcome = ClassifyCopyError(e);
    copy.error = e;
    if (e == 0) {
      ClosePacketFiles(app, true);
      if (entry > 0) {
        app.lists.packs[entry].size = static_cast<int32_t>(std::min<int64_t>(
            copy.length, std::numeric_limits<int32_t>::max()));
      }
    }
  } else if (copy.outcome == CopyOutcome::kDone) {
    // Nothing was kept: the packet goes, and its entry of the packet list.
    temp.Discard();
    FKill(app, dir + file);
    ClosePacketFiles(app, true);
    if (entry > 0) {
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

  // The packet stays as it was; the copy goes.
  temp.Discard();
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
    // The replacement has deleted the copy; the packet is whole.
    ClosePacketFiles(app);
    ErrorPause(app, UnableText(app, file));
  }
}

}  // namespace vx2
