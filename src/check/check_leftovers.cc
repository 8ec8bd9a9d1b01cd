/*
 * Collects the directories that belong to one PATH, looks in each for files left by killed runs,
 * and appends a record for each one it keeps to path->leftovers. With repair on, a file is cleared
 * before its record is stored, so the record carries the outcome. The PATH's kind, networks and
 * packets must be filled in beforehand, since they decide where to look and which journals to pass
 * over.
 */
#include "check/check_leftovers.h"

#include <set>
#include <string>
#include <vector>

namespace vx2::check {
namespace {

// Keeps the slash, so "a/b" gives "a/"; a bare "b" gives "./".
std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./")
                                    : path.substr(0, slash + 1);
}

// An empty name stays empty: adding a slash would turn it into the root directory.
std::string Slashed(const std::string& dir) {
  return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

LeftoverReport::Action Done(LeftoverDone done) {
  switch (done) {
    case LeftoverDone::kRemoved:
      return LeftoverReport::Action::kRemoved;
    case LeftoverDone::kCompleted:
      return LeftoverReport::Action::kCompleted;
    case LeftoverDone::kHeld:
      return LeftoverReport::Action::kHeld;
    case LeftoverDone::kFailed:
      break;
  }
  return LeftoverReport::Action::kFailed;
}

}  // namespace

void CheckLeftovers(FileServices& disk, bool repair, PathReport* path) {
  std::vector<std::string> dirs;
  switch (path->kind) {
    case PathReport::Kind::kMissing:
      return;
    case PathReport::Kind::kPacket:
      dirs.push_back(DirOf(path->path));
      break;
    case PathReport::Kind::kBbs:
    case PathReport::Kind::kDirectory:
      dirs.push_back(Slashed(path->path));
      break;
  }
  for (const NetworkReport& n : path->networks) dirs.push_back(Slashed(n.dir));
  std::set<std::string> checked;
  for (const PacketReport& p : path->packets) checked.insert(p.path);
  // Paths are compared as text, so a network directory equal to the PATH's own, once Slashed, adds
  // nothing twice.
  std::set<std::string> seen;
  for (const std::string& dir : dirs) {
    for (const LeftoverFile& f : FindLeftovers(disk, dir)) {
      if (!seen.insert(f.path).second) continue;
      if (f.kind == LeftoverKind::kJournal && checked.count(f.packet) > 0) {
        continue;
      }
      LeftoverReport r;
      r.path = f.path;
      r.kind = f.kind;
      if (repair) {
        JournalFound found = JournalFound::kNone;
        r.action = Done(ClearLeftover(disk, f, &found));
      }
      path->leftovers.push_back(std::move(r));
    }
  }
}

}  // namespace vx2::check
