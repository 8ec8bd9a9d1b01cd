/*
 * Matches a directory's names against a fixed table of masks, then settles each match by its kind.
 * FindLeftovers only lists; ClearLeftover takes one listed entry and changes the disk. Temporary
 * files go through DeleteUnlessHeld, while a journal is left to FinishJournal, with its packet
 * open and locked.
 */
#include "files/leftover_files.h"

#include "files/file_replacement.h"
#include "platform/error_numbers.h"

namespace vx2 {
namespace {

struct Mask {
  const char* mask;
  LeftoverKind kind;
};
constexpr Mask kMasks[] = {
    {"_*.VX2J", LeftoverKind::kJournal},
    {"_BRIQINI.$$$", LeftoverKind::kSettingsTemp},
    {"_VX2_TMP.*", LeftoverKind::kRewriteTemp},
    {"_*.VX2CHK", LeftoverKind::kRepairTemp},
};

LeftoverDone Delete(FileServices& fs, const std::string& path) {
  switch (DeleteUnlessHeld(fs, path)) {
    case err::kNone:
      return LeftoverDone::kRemoved;
    case err::kPermissionDenied:
      return LeftoverDone::kHeld;
    default:
      return LeftoverDone::kFailed;
  }
}

}  // namespace

std::vector<LeftoverFile> FindLeftovers(FileServices& fs,
                                        const std::string& dir) {
  // An empty dir stays empty: adding a slash would turn it into the root.
  const std::string where = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  std::vector<LeftoverFile> found;
  for (const Mask& m : kMasks) {
    for (const std::string& name : fs.List(where, m.mask)) {
      LeftoverFile f;
      f.path = where + name;
      f.kind = m.kind;
      std::string packet;
      if (m.kind == LeftoverKind::kJournal) {
        // The mask is only a first sieve: IsJournalName must accept the name too, and it yields
        // the packet's name.
        if (!IsJournalName(name, &packet)) continue;
        f.packet = where + packet;
      }
      found.push_back(std::move(f));
    }
  }
  return found;
}

LeftoverDone ClearLeftover(FileServices& fs, const LeftoverFile& file,
                           JournalFound* found) {
  *found = JournalFound::kNone;
  if (file.kind != LeftoverKind::kJournal) return Delete(fs, file.path);
  const std::string packet_path = fs.Resolve(file.packet);
  // Without its packet a journal has nothing to complete, so it is deleted like a temporary file.
  if (packet_path.empty()) return Delete(fs, file.path);
  OpenRequest request;
  request.path = packet_path;
  request.access = FileAccess::kReadWrite;
  std::unique_ptr<PlatformFile> packet;
  if (fs.Open(request, &packet) != err::kNone) return LeftoverDone::kFailed;
  // `packet` stays open until the return, so the lock spans the whole of FinishJournal.
  if (packet->Lock(true) == err::kPermissionDenied) return LeftoverDone::kHeld;
  const int e = FinishJournal(fs, *packet, packet_path, found);
  if (e == err::kPermissionDenied) return LeftoverDone::kHeld;
  if (e != err::kNone) return LeftoverDone::kFailed;
  // kGivenUp counts as completed here too; a caller tells the two apart by *found.
  return *found == JournalFound::kCompleted || *found == JournalFound::kGivenUp
             ? LeftoverDone::kCompleted
             : LeftoverDone::kRemoved;
}

const char* LeftoverWhat(LeftoverKind kind) {
  switch (kind) {
    case LeftoverKind::kJournal:
      return "the journal of an interrupted rewrite";
    case LeftoverKind::kSettingsTemp:
      return "the temporary file of an interrupted settings write";
    case LeftoverKind::kRewriteTemp:
      return "the copy of an interrupted rewrite";
    case LeftoverKind::kRepairTemp:
      return "the copy of an interrupted repair";
  }
  return "";
}

}  // namespace vx2
