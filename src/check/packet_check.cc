#include "check/packet_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "check/damage.h"
#include "check/item_census.h"
#include "files/file_access.h"
#include "files/packet_journal.h"
#include "packet/item_header.h"
#include "packet/repair_log.h"
#include "packet/scan.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/exit.h"

namespace vx2::check {
namespace {

constexpr std::array<uint8_t, 4> kCompressedMark = {0xFE, 0xFF, 0xFE, 0xFF};
// The repaired packet is copied to its temporary file in pieces this
// large.
constexpr size_t kCopyPiece = size_t{1} << 20;

std::unique_ptr<App> Prepare(CheckPlatform& p, const PacketJob& job,
                             bool exclusive) {
  p.files.Forget();
  p.files.SetExclusiveLocks(exclusive);
  p.console.Clear();
  std::unique_ptr<App> app = NewApp(p, *job.setup);
  app->pkt.host_node = job.host_node;
  app->pkt.net_name = job.network;
  app->pkt.dir = job.dir;
  app->pkt.file = job.file;
  if (job.nodes != nullptr) app->nodes = *job.nodes;
  return app;
}

// The pre-scan as the viewer runs it. False when it did not load the
// packet; a run-time error that the error report ends the program for
// counts as that too (its files are closed then).
bool RunScan(App& app, const PacketJob& job, ScanObserver* observer) {
  try {
    return ScanObserved(app, job.dir, job.file, observer);
  } catch (const ProgramExit&) {
    return false;
  }
}

void ClosePacket(App& app) {
  FClose(app, app.pkt.packet_fn);
  FClose(app, app.pkt.index_fn);
  app.pkt.packet_fn = 0;
  app.pkt.index_fn = 0;
}

CopiedFile* PacketCopy(App& app) {
  OpenFile* packet = FFile(app, app.pkt.packet_fn);
  return packet == nullptr ? nullptr
                           : dynamic_cast<CopiedFile*>(&packet->Raw());
}

// Why the pre-scan did not load a packet, from what the disk holds (read
// without a lock: only to say why).
Unreadable WhyNotLoaded(CheckPlatform& p, const std::string& path,
                        int64_t* length) {
  std::unique_ptr<PlatformFile> file;
  OpenRequest request;
  request.path = path;
  if (p.disk.Open(request, &file) != err::kNone) return Unreadable::kCannotOpen;
  if (file->Length(length) != err::kNone) return Unreadable::kReadError;
  if (*length < kHeaderSize) return Unreadable::kTooSmall;
  if (*length > std::numeric_limits<int32_t>::max()) {
    return Unreadable::kTooLarge;
  }
  std::array<uint8_t, 4> head{};
  size_t got = 0;
  if (file->ReadAt(0, head.data(), head.size(), &got) != err::kNone) {
    return Unreadable::kReadError;
  }
  return head == kCompressedMark ? Unreadable::kCompressed
                                 : Unreadable::kReadError;
}

void NotLoaded(CheckPlatform& p, const PacketJob& job, PacketReport* r) {
  const std::string path = job.dir + job.file;
  r->message = p.console.LastError();
  if (p.files.LockRefused(path)) {
    r->result = Result::kBusy;
    return;
  }
  r->result = Result::kUnreadable;
  r->why = WhyNotLoaded(p, path, &r->size);
}

// Completes the interrupted rewrite of a packet in the check's copy only,
// and keeps the result as the disk's own for the check that follows.
void CompleteInCheck(CheckPlatform& p, const std::string& path) {
  OpenRequest request;
  request.path = path;
  request.access = FileAccess::kReadWrite;
  std::unique_ptr<PlatformFile> file;
  if (p.files.Open(request, &file) != err::kNone) return;
  auto* copy = dynamic_cast<CopiedFile*>(file.get());
  if (copy == nullptr || copy->Lock(false) != err::kNone) return;
  JournalFound found = JournalFound::kNone;
  if (FinishJournal(p.files, *copy, path, &found) == err::kNone &&
      found == JournalFound::kCompleted) {
    p.files.KeepAsDisk(path, *copy);
  }
}

// Completes (or deletes) a journal of an interrupted rewrite on the disk,
// under the packet's exclusive lock, before the packet is checked again.
// kBusy when another program holds the packet.
RepairOutcome::Status FinishOnDisk(CheckPlatform& p, const std::string& path,
                                   JournalFound* found, std::string* message) {
  *found = JournalFound::kNone;
  if (p.disk.Resolve(JournalPath(path)).empty()) {
    return RepairOutcome::Status::kRepaired;
  }
  std::unique_ptr<PlatformFile> packet;
  OpenRequest request;
  request.path = path;
  request.access = FileAccess::kReadWrite;
  if (const int e = p.disk.Open(request, &packet); e != err::kNone) {
    *message = "Unable to open " + path + " (error " + std::to_string(e) + ")!";
    return RepairOutcome::Status::kFailed;
  }
  if (packet->Lock(true) == err::kPermissionDenied) {
    return RepairOutcome::Status::kBusy;
  }
  if (const int e = FinishJournal(p.disk, *packet, path, found);
      e != err::kNone) {
    *message = "Unable to complete the interrupted rewrite of " + path +
               " (error " + std::to_string(e) + ")!";
    return e == err::kPermissionDenied ? RepairOutcome::Status::kBusy
                                       : RepairOutcome::Status::kFailed;
  }
  return RepairOutcome::Status::kRepaired;
}

// Writes the repaired copy into the packet's own file by the program's one
// way of changing a packet (files/packet_journal.h), while the packet stays
// open under its exclusive lock: the repaired bytes from the first one that
// changed, then what was added to the file after the pre-scan measured it,
// untouched. An error number; on failure the packet is as it was, or is
// completed from its journal when it is next opened.
int WriteRepair(CheckPlatform& p, const App& app, CopiedFile& copy,
                const PacketJob& job, RepairOutcome* outcome) {
  const int64_t from = copy.FirstChange();
  const int64_t repaired_end = app.pkt.scanned_end;
  int64_t now = 0;
  if (const int e = copy.OriginalLength(&now); e != err::kNone) return e;
  const int64_t added = std::max<int64_t>(0, now - app.pkt.length);
  TailRewrite tail(p.disk, copy.Disk(), job.dir + job.file);
  if (const int e = tail.Begin(from); e != err::kNone) return e;
  std::vector<uint8_t> piece(kCopyPiece);
  // [from, repaired_end) of the copy, then [length, now) of the disk.
  const auto put = [&](bool repaired, int64_t at, int64_t end,
                       int64_t* out_at) {
    while (at < end) {
      const size_t n = static_cast<size_t>(
          std::min<int64_t>(end - at, static_cast<int64_t>(piece.size())));
      size_t got = 0;
      const int r = repaired ? copy.ReadAt(at, piece.data(), n, &got)
                             : copy.ReadOriginal(at, piece.data(), n, &got);
      if (r != err::kNone) return r;
      if (got < n) return err::kInputPastEnd;
      if (const int w = tail.Tail().WriteAt(*out_at, piece.data(), n);
          w != err::kNone) {
        return w;
      }
      at += static_cast<int64_t>(n);
      *out_at += static_cast<int64_t>(n);
    }
    return err::kNone;
  };
  int64_t out_at = 0;
  int e = put(true, from, repaired_end, &out_at);
  if (e == err::kNone) e = put(false, app.pkt.length, now, &out_at);
  if (e == err::kNone) e = tail.Commit();
  if (e != err::kNone) return e;
  outcome->new_size = from + out_at;
  outcome->unscanned = added;
  return err::kNone;
}

}  // namespace

PacketReport CheckPacket(CheckPlatform& p, const PacketJob& job) {
  PacketReport report;
  report.path = job.dir + job.file;
  report.network = job.network;
  report.file = job.file;
  report.size = job.size;
  report.node_list = job.nodes != nullptr;
  std::unique_ptr<App> app = Prepare(p, job, false);
  report.journal = InspectJournal(p.disk, report.path);
  // The packet is judged as the completed rewrite leaves it.
  if (report.journal == JournalFound::kCompleted)
    CompleteInCheck(p, report.path);
  CensusTaker census_taker(*app);
  RepairLog log(&census_taker);
  if (!RunScan(*app, job, &log)) {
    NotLoaded(p, job, &report);
    return report;
  }
  CopiedFile* copy = PacketCopy(*app);
  try {
    if (copy == nullptr || copy->OriginalLength(&report.size) != err::kNone ||
        FindDamage(*app, *copy, log.repairs, &report.damage) != err::kNone) {
      report.result = Result::kUnreadable;
      report.why = Unreadable::kReadError;
      ClosePacket(*app);
      return report;
    }
    report.items = app->pkt.item_count;
    report.first_item_invalid = FirstItemInvalid(log.repairs);
    if (NoValidItem(log.repairs)) {
      report.result = Result::kUnreadable;
      report.why = Unreadable::kNotAPacket;
      report.message = "No valid item found in " + job.file + "!";
      ClosePacket(*app);
      return report;
    }
    Census census;
    if (!census_taker.Finish(&census)) {
      report.result = Result::kUnreadable;
      report.why = Unreadable::kReadError;
      report.message = p.console.LastError();
      ClosePacket(*app);
      return report;
    }
    report.types = std::move(census.types);
    report.unknown = std::move(census.unknown);
  } catch (const ProgramExit&) {
    report.result = Result::kUnreadable;
    report.why = Unreadable::kReadError;
    report.message = p.console.LastError();
    return report;
  }
  report.result = report.damage.empty() && report.journal == JournalFound::kNone
                      ? Result::kClean
                      : Result::kRepairable;
  int64_t now = 0;
  if (copy->OriginalLength(&now) == err::kNone && now > app->pkt.length) {
    report.unscanned = now - app->pkt.length;
    if (report.result == Result::kClean) {
      report.result = Result::kBusy;
      report.message = std::to_string(report.unscanned) +
                       " bytes were added to it while it was checked, by a "
                       "program that ignored its lock: not checked.";
    }
  }
  ClosePacket(*app);
  return report;
}

RepairOutcome RepairPacket(CheckPlatform& p, const PacketJob& job) {
  using Status = RepairOutcome::Status;
  RepairOutcome outcome;
  const Status finished =
      FinishOnDisk(p, job.dir + job.file, &outcome.journal, &outcome.message);
  if (finished != Status::kRepaired) {
    outcome.status = finished;
    return outcome;
  }
  std::unique_ptr<App> app = Prepare(p, job, true);
  RepairLog log;
  if (!RunScan(*app, job, &log)) {
    outcome.message = p.console.LastError();
    outcome.status = p.files.LockRefused(job.dir + job.file) ? Status::kBusy
                                                             : Status::kFailed;
    return outcome;
  }
  CopiedFile* copy = PacketCopy(*app);
  const bool completed = outcome.journal != JournalFound::kNone;
  try {
    if (copy == nullptr ||
        FindDamage(*app, *copy, log.repairs, &outcome.changes) != err::kNone) {
      outcome.status = Status::kFailed;
    } else if (outcome.changes.empty()) {
      outcome.status = completed ? Status::kRepaired : Status::kClean;
      if (completed) copy->OriginalLength(&outcome.new_size);
    } else if (NoValidItem(log.repairs)) {
      outcome.status = Status::kRefused;
      outcome.message = "No valid item found in " + job.file +
                        ": it may be no packet at all; left alone.";
    } else if (!copy->HoldsExclusiveLock()) {
      outcome.status = Status::kRefused;
      outcome.message = "Unable to lock " + job.file + " for writing!";
    } else if (!copy->Changed()) {
      outcome.status = completed ? Status::kRepaired : Status::kNothing;
      if (completed) copy->OriginalLength(&outcome.new_size);
    } else {
      const int e = WriteRepair(p, *app, *copy, job, &outcome);
      outcome.status = e == err::kNone ? Status::kRepaired : Status::kFailed;
      if (e != err::kNone) {
        outcome.message = "Unable to repair " + job.file + " (error " +
                          std::to_string(e) + ")!";
      }
    }
  } catch (const ProgramExit&) {
    outcome.status = Status::kFailed;
    outcome.message = p.console.LastError();
    return outcome;
  }
  ClosePacket(*app);
  return outcome;
}

}  // namespace vx2::check
