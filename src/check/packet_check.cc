#include "check/packet_check.h"

#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "check/damage.h"
#include "check/item_census.h"
#include "files/file_access.h"
#include "files/file_replacement.h"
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

// Lets a repair's replacement reach the disk while it lasts.
class DiskWrites {
 public:
  DiskWrites(CheckFiles& files, const std::vector<std::string>& paths)
      : files_(files) {
    files_.AllowDiskWrites(paths);
  }
  ~DiskWrites() { files_.StopDiskWrites(); }
  DiskWrites(const DiskWrites&) = delete;
  DiskWrites& operator=(const DiskWrites&) = delete;

 private:
  CheckFiles& files_;
};

// Puts the repaired copy in the packet's place by the program's one
// replacement of a file, while the packet stays open under its exclusive
// lock: the new packet takes the old one's permission bits, owner and
// group, and a program that waits for the lock gets it on the new packet.
// An error number; on failure the packet is as it was and the temporary
// file is gone.
int Replace(CheckPlatform& p, CopiedFile& copy, const PacketJob& job,
            int64_t* new_length) {
  int64_t length = 0;
  if (const int e = copy.Length(&length); e != err::kNone) return e;
  const std::string target = job.dir + job.file;
  const std::string temp = RepairTempName(job.dir, job.file);
  const DiskWrites through(p.files, {temp, target});
  const int e =
      ReplaceFile(p.files, target, temp, &copy, [&](PlatformFile& out) {
        std::vector<uint8_t> piece(kCopyPiece);
        for (int64_t at = 0; at < length;) {
          const size_t n = static_cast<size_t>(std::min<int64_t>(
              length - at, static_cast<int64_t>(piece.size())));
          size_t got = 0;
          if (const int r = copy.ReadAt(at, piece.data(), n, &got);
              r != err::kNone) {
            return r;
          }
          if (got < n) return err::kInputPastEnd;
          if (const int w = out.WriteAt(at, piece.data(), n); w != err::kNone) {
            return w;
          }
          at += static_cast<int64_t>(n);
        }
        return err::kNone;
      });
  if (e == err::kNone) *new_length = length;
  return e;
}

}  // namespace

std::string RepairTempName(const std::string& dir, const std::string& file) {
  return dir + "_" + file + ".VX2CHK";
}

PacketReport CheckPacket(CheckPlatform& p, const PacketJob& job) {
  PacketReport report;
  report.path = job.dir + job.file;
  report.network = job.network;
  report.file = job.file;
  report.size = job.size;
  report.node_list = job.nodes != nullptr;
  std::unique_ptr<App> app = Prepare(p, job, false);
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
  report.result = report.damage.empty() ? Result::kClean : Result::kRepairable;
  ClosePacket(*app);
  return report;
}

RepairOutcome RepairPacket(CheckPlatform& p, const PacketJob& job) {
  using Status = RepairOutcome::Status;
  RepairOutcome outcome;
  std::unique_ptr<App> app = Prepare(p, job, true);
  RepairLog log;
  if (!RunScan(*app, job, &log)) {
    outcome.message = p.console.LastError();
    outcome.status = p.files.LockRefused(job.dir + job.file) ? Status::kBusy
                                                             : Status::kFailed;
    return outcome;
  }
  CopiedFile* copy = PacketCopy(*app);
  try {
    if (copy == nullptr ||
        FindDamage(*app, *copy, log.repairs, &outcome.changes) != err::kNone) {
      outcome.status = Status::kFailed;
    } else if (outcome.changes.empty()) {
      outcome.status = Status::kClean;
    } else if (NoValidItem(log.repairs)) {
      outcome.status = Status::kRefused;
      outcome.message = "No valid item found in " + job.file +
                        ": it may be no packet at all; left alone.";
    } else if (!copy->HoldsExclusiveLock()) {
      outcome.status = Status::kRefused;
      outcome.message = "Unable to lock " + job.file + " for writing!";
    } else if (!copy->Changed()) {
      outcome.status = Status::kNothing;
    } else {
      const int e = Replace(p, *copy, job, &outcome.new_size);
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
