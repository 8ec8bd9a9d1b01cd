// What a check finds: per packet its size, items, damaged stretches and
// what the viewer's recovery does there, unknown destinations, items by
// type and the result; per path the networks and whatever could not be
// read. Both report forms (text and JSON) are written from these records.
#ifndef VX2_CHECK_CHECK_REPORT_H_
#define VX2_CHECK_CHECK_REPORT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/leftover_files.h"
#include "files/packet_journal.h"

namespace vx2::check {

enum class Result { kClean, kRepairable, kUnreadable, kBusy };

// Why a packet could not be checked.
enum class Unreadable {
  kNone,
  kTooSmall,    // shorter than one item header
  kCompressed,  // starts with FE FF FE FF
  kNotAPacket,  // no valid item anywhere in it
  kTooLarge,    // beyond the 32-bit positions of the item index
  kCannotOpen,  // missing, no access, a bad path
  kReadError,   // the pre-scan ended on a run-time error
};

// What the recovery does with one damaged stretch.
enum class Action {
  kSkip,           // bytes before the first item: left as they are
  kBlank,          // the bytes become a blanked item of their own
  kBlankPrevious,  // too few for a header: the item before takes them in
  kTruncate,       // nothing valid follows: the rest becomes one blanked item
  kNormalize,      // a blanked item's header made plain filler (no stretch)
  // The item at the offset claimed items valid on their own that run past
  // its end: it becomes a blanked item up to the first of them, they stay.
  kGiveUp,
  // Bytes before the first item that the next pre-scan would read another
  // way once the packet is repaired: they and the first item become
  // blanked item 1.
  kBlankFirst,
};

// An item as it was before the recovery blanked it.
struct LostItem {
  int64_t offset = 0;  // 0-based
  int64_t size = 0;
  uint32_t main_type = 0;
  uint32_t minor_type = 0;
  bool was_blanked = false;  // already filler: nothing of value is lost
};

struct Stretch {
  int64_t offset = 0;  // 0-based offset of the first damaged byte
  int64_t length = 0;  // damaged bytes
  Action action = Action::kSkip;
  int32_t item = 0;  // the item (in the repaired packet) that covers it
  std::optional<LostItem> lost;  // kBlankPrevious, kGiveUp, kBlankFirst
  int64_t grows_by = 0;          // kTruncate: bytes the file grows by
};

struct UnknownNode {
  uint32_t node = 0;
  uint32_t destinations = 0;  // destination entries that name it
  uint16_t oldest_days = 0;
  uint16_t newest_days = 0;
};

struct UnknownDestinations {
  int64_t items = 0;                 // items with at least one of them
  std::vector<int32_t> first_items;  // their numbers, the first kMaxListed
  std::vector<UnknownNode> nodes;
  static constexpr size_t kMaxListed = 100;
};

struct TypeRow {
  uint32_t main_type = 0;
  uint32_t minor_type = 0;
  std::string subtype;  // for main types 16..19 and 26: the sub's name
  std::string label;    // the viewer's type label
  int64_t count = 0;
  int64_t bytes = 0;
  int32_t oldest_days = -1;
  int32_t newest_days = 0;
};

// What --repair did with a damaged packet.
struct RepairOutcome {
  enum class Status {
    kRepaired,  // the repaired packet replaced the old one
    kNothing,   // nothing to write (only bytes before the first item)
    kClean,     // clean by the time it was locked
    kBusy,      // could not be locked: left alone
    kRefused,   // not repaired on purpose (see message)
    kFailed,    // the replacement failed: the packet is as it was
  };
  Status status = Status::kNothing;
  std::vector<Stretch> changes;
  int64_t new_size = 0;
  std::string message;
  // What was done first with a journal of an interrupted rewrite.
  JournalFound journal = JournalFound::kNone;
  // Bytes a program that ignored the lock added while the repair ran:
  // kept after the repaired part as they were, never scanned.
  int64_t unscanned = 0;
};

struct PacketReport {
  std::string path;     // as found: directory + file
  std::string network;  // "" for no network
  std::string file;
  int64_t size = 0;  // bytes on the disk when checked
  Result result = Result::kClean;
  Unreadable why = Unreadable::kNone;
  std::string message;  // the viewer's own error text, when there is one
  int32_t items = 0;    // items after the pre-scan's repairs
  bool first_item_invalid = false;  // the viewer asks before loading it
  std::vector<Stretch> damage;
  bool node_list = false;  // whether destinations were checked
  UnknownDestinations unknown;
  std::vector<TypeRow> types;
  std::optional<RepairOutcome> repair;
  // A journal of an interrupted rewrite beside the packet: kCompleted for
  // a whole one (a repair or the viewer completes it), kDropped for one
  // that is not whole (the packet was not touched; it is deleted).
  JournalFound journal = JournalFound::kNone;
  // Bytes added to the file while it was checked (by a program that
  // ignored the lock): not checked, so the packet is not counted clean.
  int64_t unscanned = 0;
};

struct NetworkReport {
  std::string name;
  std::string dir;
  uint32_t node = 0;
  // The node list: loaded with this many nodes, or why not.
  bool node_list = false;
  int nodes = 0;
  std::string node_list_error;
};

// A file that a killed run of the program left in a directory of the
// PATH, and what the check did with it.
struct LeftoverReport {
  enum class Action {
    kLeft,       // reported only (no --repair)
    kRemoved,    // deleted
    kCompleted,  // a journal whose packet was completed
    kHeld,       // held by a running program: left alone
    kFailed,     // could not be deleted or completed
  };
  std::string path;
  LeftoverKind kind = LeftoverKind::kJournal;
  Action action = Action::kLeft;
};

// One PATH of the command line.
struct PathReport {
  enum class Kind { kBbs, kDirectory, kPacket, kMissing };
  std::string path;
  Kind kind = Kind::kMissing;
  std::vector<NetworkReport> networks;
  std::vector<std::string> errors;  // what could not be read, in words
  std::vector<PacketReport> packets;
  std::vector<LeftoverReport> leftovers;
};

struct CheckReport {
  std::vector<PathReport> paths;
  bool repair = false;
};

// The counts of the closing line.
struct Summary {
  int64_t packets = 0;
  int64_t clean = 0, repairable = 0, unreadable = 0, busy = 0;
  int64_t unknown_destinations = 0;  // packets with any
  int64_t repaired = 0;
};
Summary Summarize(const CheckReport& report);

// 0 when every packet is clean, 1 when any is damaged or has unknown
// destinations, 2 when something could not be read.
int ExitStatus(const CheckReport& report);

const char* ResultName(Result r);
const char* UnreadableName(Unreadable u);
const char* ActionName(Action a);
const char* RepairStatusName(RepairOutcome::Status s);
const char* PathKindName(PathReport::Kind k);
const char* JournalFoundName(JournalFound found);
const char* LeftoverKindName(LeftoverKind kind);
const char* LeftoverActionName(LeftoverReport::Action action);

}  // namespace vx2::check

#endif  // VX2_CHECK_CHECK_REPORT_H_
