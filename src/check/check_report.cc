/*
 * Reduces a finished report to an exit status and closing counts, and turns its enums into fixed
 * strings. ExitStatus and Summarize each walk the paths and packets on their own and change
 * nothing, so they may run in either order once the check and any repairs have filled in the
 * report. The name functions return string literals, which a caller must not free.
 */
#include "check/check_report.h"

#include <algorithm>

namespace vx2::check {

// Status 2 outranks 1, so it returns at once, while 1 is only remembered because a later record
// may still raise it: a repairable packet followed by a missing path gives 2.
int ExitStatus(const CheckReport& report) {
  int status = 0;
  for (const PathReport& path : report.paths) {
    if (path.kind == PathReport::Kind::kMissing || !path.errors.empty()) {
      return 2;
    }
    for (const NetworkReport& net : path.networks) {
      if (!net.node_list_error.empty()) return 2;
    }
    for (const PacketReport& p : path.packets) {
      if (p.result == Result::kUnreadable || p.result == Result::kBusy) {
        return 2;
      }
      // The optional is tested first, as it is empty when no repair was recorded. The other
      // outcomes fall through to the test of the packet's result below.
      if (p.repair && (p.repair->status == RepairOutcome::Status::kBusy ||
                       p.repair->status == RepairOutcome::Status::kRefused ||
                       p.repair->status == RepairOutcome::Status::kFailed)) {
        return 2;
      }
      // A successful repair does not lower the status: a repairable packet that was repaired still
      // gives 1.
      if (p.result == Result::kRepairable || p.unknown.items > 0) status = 1;
    }
    // What was found counts, as for a damaged packet, also when --repair
    // removed it.
    for (const LeftoverReport& l : path.leftovers) {
      // The other actions, a file held by a running program among them, count as 1.
      if (l.action == LeftoverReport::Action::kFailed) return 2;
      status = std::max(status, 1);
    }
  }
  return status;
}

// Each packet falls under one of the four results, while the unknown and repaired counts overlap
// them. A repairable packet with unknown destinations that was repaired adds one to packets,
// repairable, unknown_destinations and repaired.
Summary Summarize(const CheckReport& report) {
  Summary s;
  for (const PathReport& path : report.paths) {
    for (const PacketReport& p : path.packets) {
      ++s.packets;
      switch (p.result) {
        case Result::kClean:
          ++s.clean;
          break;
        case Result::kRepairable:
          ++s.repairable;
          break;
        case Result::kUnreadable:
          ++s.unreadable;
          break;
        case Result::kBusy:
          ++s.busy;
          break;
      }
      if (p.unknown.items > 0) ++s.unknown_destinations;
      if (p.repair && p.repair->status == RepairOutcome::Status::kRepaired) {
        ++s.repaired;
      }
    }
  }
  return s;
}

// The switch has no default label, so a compiler that checks enum switches can point out an
// enumerator without a name; the empty string after it covers values outside the enum.
const char* ResultName(Result r) {
  switch (r) {
    case Result::kClean:
      return "clean";
    case Result::kRepairable:
      return "repairable";
    case Result::kUnreadable:
      return "unreadable";
    case Result::kBusy:
      return "busy";
  }
  return "";
}

// The empty string for kNone means that there is no reason to give.
const char* UnreadableName(Unreadable u) {
  switch (u) {
    case Unreadable::kNone:
      return "";
    case Unreadable::kTooSmall:
      return "too_small";
    case Unreadable::kCompressed:
      return "compressed";
    case Unreadable::kNotAPacket:
      return "not_a_packet";
    case Unreadable::kTooLarge:
      return "too_large";
    case Unreadable::kCannotOpen:
      return "cannot_open";
    case Unreadable::kReadError:
      return "read_error";
  }
  return "";
}

const char* ActionName(Action a) {
  switch (a) {
    case Action::kSkip:
      return "skip";
    case Action::kBlank:
      return "blank";
    case Action::kBlankPrevious:
      return "blank_previous";
    case Action::kTruncate:
      return "truncate";
    case Action::kNormalize:
      return "normalize";
    case Action::kGiveUp:
      return "give_up";
    case Action::kBlankFirst:
      return "blank_first";
  }
  return "";
}

// "clean" and "busy" are also words of ResultName, so a reader of the strings must know which
// field they came from.
const char* RepairStatusName(RepairOutcome::Status s) {
  using S = RepairOutcome::Status;
  switch (s) {
    case S::kRepaired:
      return "repaired";
    case S::kNothing:
      return "nothing_to_write";
    case S::kClean:
      return "clean";
    case S::kBusy:
      return "busy";
    case S::kRefused:
      return "refused";
    case S::kFailed:
      return "failed";
  }
  return "";
}

const char* PathKindName(PathReport::Kind k) {
  switch (k) {
    case PathReport::Kind::kBbs:
      return "bbs";
    case PathReport::Kind::kDirectory:
      return "directory";
    case PathReport::Kind::kPacket:
      return "packet";
    case PathReport::Kind::kMissing:
      return "missing";
  }
  return "";
}

// kDropped reads "deleted", so the word can't be derived from the enumerator's name.
const char* JournalFoundName(JournalFound found) {
  switch (found) {
    case JournalFound::kNone:
      return "";
    case JournalFound::kCompleted:
      return "completed";
    case JournalFound::kDropped:
      return "deleted";
    case JournalFound::kGivenUp:
      return "given_up";
  }
  return "";
}

const char* LeftoverKindName(LeftoverKind kind) {
  switch (kind) {
    case LeftoverKind::kJournal:
      return "journal";
    case LeftoverKind::kSettingsTemp:
      return "settings_temp";
    case LeftoverKind::kRewriteTemp:
      return "rewrite_temp";
    case LeftoverKind::kRepairTemp:
      return "repair_temp";
  }
  return "";
}

const char* LeftoverActionName(LeftoverReport::Action action) {
  using A = LeftoverReport::Action;
  switch (action) {
    case A::kLeft:
      return "left";
    case A::kRemoved:
      return "removed";
    case A::kCompleted:
      return "completed";
    case A::kHeld:
      return "held";
    case A::kFailed:
      return "failed";
  }
  return "";
}

}  // namespace vx2::check
