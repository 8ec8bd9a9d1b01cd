/*
 * Turns a finished CheckReport into plain text by joining strings; nothing here opens a packet or
 * writes a file. TextReport, the one function outside the unnamed namespace, walks the paths in
 * order, has a helper build each header, network, packet and leftover line, and ends with the
 * totals from Summarize. PacketDetails gathers what belongs under a packet and leaves the wording
 * of damage, unknown destinations and repairs to StretchText, UnknownText and RepairText. Names
 * and messages pass through Printable or FromCp437 before they are joined, so that no control
 * character reaches the terminal.
 */
#include "check/report_text.h"

#include <cstdio>

#include "check/shown_text.h"

namespace vx2::check {
namespace {

// Six spaces, deeper than the two that packet lines begin with; TypeLine adds two more.
constexpr const char* kDetail = "      ";

// Only 1 is singular: 0 gives "0 items", 1234 gives "1,234 items". The word must form its plural
// with a plain s.
std::string Plural(int64_t n, const std::string& word) {
  return Grouped(n) + " " + word + (n == 1 ? "" : "s");
}

// The width is a minimum: longer text is kept whole and pushes the following columns to the right.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The comparison must come before the subtraction: for text longer than the width, size_t would
// wrap round to a huge count.
std::string RightAligned(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text
                             : text;
}

// An age as the packet summary writes it: <1 Day, 1 Day, 12 Days, +999 Days.
std::string AgeText(int32_t days) {
  // Anything below 1, negative values included, becomes "<1"; 999 is still written out, 1000
  // becomes "+999".
  const std::string n = days < 1     ? "<1"
                        : days > 999 ? "+999"
                                     : std::to_string(days);
  return n + " Day" + (days > 1 ? "s" : "");
}

std::string TypeOf(uint32_t main_type, uint32_t minor_type) {
  return std::to_string(main_type) + "/" + std::to_string(minor_type);
}

// An item a repair blanks, as it was: " (2/0, 1,234 bytes)".
std::string LostText(const LostItem& lost) {
  return " (" + TypeOf(lost.main_type, lost.minor_type) + ", " +
         Plural(lost.size, "byte") + ")";
}

// Words one damaged stretch by the repair action chosen for it. PacketDetails prints this after a
// mere check as well as after a repair, so it tells what the action does; whether it was done is
// said by RepairText.
std::string StretchText(const Stretch& s) {
  const std::string where =
      "offset " + Grouped(s.offset) + ", " + Plural(s.length, "byte") + ": ";
  switch (s.action) {
    case Action::kSkip:
      return where + "before the first item, skipped (left as they are)";
    case Action::kBlank:
      return where + "become blanked item " + std::to_string(s.item);
    case Action::kBlankPrevious: {
      std::string text =
          where + "too few for an item; item " + std::to_string(s.item);
      // Without lost the text ends at the item's number. An item blanked earlier has nothing more
      // to lose, so it gets no type, no size and no "it is lost".
      if (s.lost) {
        text +=
            s.lost->was_blanked
                ? " (already blanked) takes them in"
                : LostText(*s.lost) + " is blanked to take them in: it is lost";
      }
      return text;
    }
    case Action::kGiveUp: {
      std::string text = where + "item " + std::to_string(s.item);
      // The same test stands again below, because type and size follow the item's number while "it
      // is lost" closes the sentence; the two must change together.
      if (s.lost && !s.lost->was_blanked) text += LostText(*s.lost);
      return text +
             " claims items valid on their own that run past its end; it is "
             "blanked up to the first of them, which stay" +
             (s.lost && !s.lost->was_blanked ? ": it is lost" : "");
    }
    case Action::kBlankFirst: {
      std::string text = where + "the bytes before the first item and item 1";
      if (s.lost) text += LostText(*s.lost);
      return text +
             " become blanked item 1, since the repaired packet would "
             "otherwise be read another way: it is lost";
    }
    case Action::kTruncate: {
      std::string text = where +
                         "nothing valid follows; the rest becomes "
                         "blanked item " +
                         std::to_string(s.item) + " (truncated)";
      if (s.grows_by > 0) {
        text += ", the file grows by " + Plural(s.grows_by, "byte");
      }
      return text;
    }
    // Leaves out the length held in where, as only the item's header is concerned.
    case Action::kNormalize:
      return "offset " + Grouped(s.offset) + ": blanked item " +
             std::to_string(s.item) +
             " gets the plain filler header (minor type 0, no list)";
  }
  // Reached only by a value outside the listed actions. As the switch has no default, a compiler
  // can warn when an action is added without its words.
  return where;
}

std::string UnknownText(const UnknownDestinations& u) {
  std::string text = "unknown destinations: " + Plural(u.items, "item");
  if (!u.first_items.empty()) {
    text += " (#";
    // At most ten numbers are shown. The dots depend on the total, not on the list's length: with
    // 12 items and ten numbers listed, the ten are followed by ", ...".
    for (size_t i = 0; i < u.first_items.size() && i < 10; ++i) {
      if (i > 0) text += ", #";
      text += std::to_string(u.first_items[i]);
    }
    if (u.items > 10) text += ", ...";
    text += ")";
  }
  // Nodes have no limit like that of the items. Two of them read "; nodes 5 (1 destination), 12 (3
  // destinations)".
  if (!u.nodes.empty()) {
    text += "; nodes";
    for (size_t i = 0; i < u.nodes.size(); ++i) {
      text += (i == 0 ? " " : ", ") + std::to_string(u.nodes[i].node) + " (" +
              Plural(u.nodes[i].destinations, "destination") + ")";
    }
  }
  return text;
}

std::string TypeLine(const TypeRow& t) {
  // Main type 65535 is shown as "deleted" without its minor type; others read like "2/0".
  std::string name = t.main_type == 65535 ? std::string("deleted")
                                          : TypeOf(t.main_type, t.minor_type);
  std::string ages = AgeText(t.newest_days);
  // A range runs from the newest to the oldest: 1 and 12 give "1 Day to 12 Days". Equal ages are
  // written once.
  if (t.oldest_days != t.newest_days) {
    ages = AgeText(t.newest_days) + " to " + AgeText(t.oldest_days);
  }
  // "999,999 items" just fills its 13 places and "999,999,999 bytes" its 17; anything longer
  // shifts the rest of its own row.
  return std::string(kDetail) + "  " + RightAligned(name, 11) + "  " +
         Padded(Printable(t.subtype), 7) + "  " +
         Padded(Printable(t.label), 40) +
         RightAligned(Plural(t.count, "item"), 13) +
         RightAligned(Plural(t.bytes, "byte"), 17) + "  " + ages;
}

std::string RepairText(const RepairOutcome& r) {
  using S = RepairOutcome::Status;
  switch (r.status) {
    case S::kRepaired: {
      // Built from left to right: journal, changes, new size, late bytes. A completed journal with
      // one change gives "repaired: an interrupted rewrite completed, 1 change, now 1,234 bytes".
      std::string text = "repaired: ";
      if (r.journal != JournalFound::kNone) {
        text += std::string(r.journal == JournalFound::kCompleted
                                ? "an interrupted rewrite completed"
                            : r.journal == JournalFound::kGivenUp
                                ? "an interrupted rewrite given up, as items "
                                  "were added since"
                                : "an unfinished rewrite's journal deleted") +
                ", ";
      }
      text += Plural(static_cast<int64_t>(r.changes.size()), "change") +
              ", now " + Plural(r.new_size, "byte");
      if (r.unscanned > 0) {
        text += "; " + Plural(r.unscanned, "byte") +
                " added while it ran (by a program that ignored the lock) "
                "kept after the repaired part, not checked";
      }
      return text;
    }
    case S::kNothing:
      return "nothing written: the bytes before the first item stay, the "
             "viewer skips them";
    case S::kClean:
      return "clean by the time it was locked: nothing written";
    case S::kBusy:
      return "left alone: held by another program" +
             (r.message.empty() ? std::string()
                                : " (" + Printable(r.message) + ")");
    // The message gives the reason in both cases; the opening words tell a failure from a refusal.
    case S::kRefused:
    case S::kFailed:
      return std::string(r.status == S::kFailed ? "failed, left as it was: "
                                                : "left alone: ") +
             Printable(r.message);
  }
  return "";
}

std::string ReasonText(Unreadable why) {
  switch (why) {
    case Unreadable::kTooSmall:
      return "too small";
    case Unreadable::kCompressed:
      return "compressed";
    case Unreadable::kNotAPacket:
      return "not a packet";
    case Unreadable::kTooLarge:
      return "too large";
    case Unreadable::kCannotOpen:
      return "cannot be opened";
    case Unreadable::kReadError:
    // kNone has no words of its own and joins the read errors, so a line that needs a reason
    // always gets one.
    case Unreadable::kNone:
      break;
  }
  return "read error";
}

// The network's name is in code page 437 and the file name in the system's bytes, hence two
// converters: Printable would turn bytes above 0x7F in a network's name into "?" unless they
// happened to form valid UTF-8.
std::string PacketLine(const PacketReport& p) {
  std::string line = "  " + Padded(ResultName(p.result), 11) +
                     Padded(FromCp437(p.network), 17) +
                     Padded(Printable(p.file), 13) +
                     RightAligned(Grouped(p.size), 13) + " bytes";
  // Clean and repairable packets end in their item count, the others in the reason why there is
  // none.
  if (p.result == Result::kClean || p.result == Result::kRepairable) {
    line += RightAligned(Plural(p.items, "item"), 14);
  } else if (p.result == Result::kBusy) {
    line += "  held by another program";
  } else {
    line += "  " + ReasonText(p.why);
  }
  // RunCheck turns an exception in one packet into an unreadable result with a message, which
  // comes out here as "read error: Internal error: ...".
  if (!p.message.empty() && p.result != Result::kClean &&
      p.result != Result::kRepairable) {
    line += ": " + Printable(p.message);
  }
  return line + "\n";
}

// Builds the lines under a packet, or an empty string if there is nothing to tell. Here verbose
// governs just the node list note and the type table; whether details appear at all is decided in
// TextReport.
std::string PacketDetails(const PacketReport& p, bool verbose) {
  std::string out;
  const auto add = [&](const std::string& text) {
    out += kDetail + text + "\n";
  };
  if (p.first_item_invalid && p.result == Result::kRepairable) {
    add("the first item is invalid: the viewer asks whether to load it "
        "anyway (with SAFETY off it does not)");
  }
  // Just two journal states get a line here; what a repair did with a journal is told by
  // RepairText.
  if (p.journal == JournalFound::kCompleted) {
    add("an interrupted rewrite: its journal is whole, the packet may be "
        "half written; the viewer or --repair completes it (the report shows "
        "the packet completed)");
  } else if (p.journal == JournalFound::kDropped) {
    add("an unfinished rewrite's journal, not whole: the packet was not "
        "touched; the viewer or --repair deletes it");
  }
  for (const Stretch& s : p.damage) add(StretchText(s));
  if (p.unscanned > 0) {
    add(Plural(p.unscanned, "byte") +
        " added while it was checked (by a program that ignored the lock): "
        "not checked");
  }
  if (p.unknown.items > 0) add(UnknownText(p.unknown));
  // RunCheck adds the repair outcome without changing the result, so a repaired packet still reads
  // as repairable in its own line and the outcome shows here.
  if (p.repair) add("repair " + RepairText(*p.repair));
  if (verbose) {
    // Unreadable and busy packets are left out, as their own line already says why they were not
    // checked.
    if (!p.node_list && p.result != Result::kUnreadable &&
        p.result != Result::kBusy) {
      add("destinations not checked: no node list");
    }
    if (!p.types.empty()) add("items by type:");
    for (const TypeRow& t : p.types) out += TypeLine(t) + "\n";
  }
  return out;
}

std::string PathHeader(const PathReport& path) {
  std::string text = Printable(path.path) + ": ";
  switch (path.kind) {
    case PathReport::Kind::kBbs:
      text += "BBS main directory, " +
              Plural(static_cast<int64_t>(path.networks.size()), "network") +
              ", ";
      break;
    case PathReport::Kind::kDirectory:
      text += "directory, ";
      break;
    case PathReport::Kind::kPacket:
      text += "packet file, ";
      break;
    case PathReport::Kind::kMissing:
      // Returns before the packet count, which would mean nothing for a path that is not there.
      return text + "not found\n";
  }
  return text + Plural(static_cast<int64_t>(path.packets.size()), "packet") +
         "\n";
}

std::string LeftoverLine(const LeftoverReport& l) {
  using A = LeftoverReport::Action;
  std::string text =
      "  leftover " + Printable(l.path) + ": " + LeftoverWhat(l.kind) + ", ";
  switch (l.action) {
    // A leftover still in place is worded as advice: --repair completes a journal and removes the
    // other kinds.
    case A::kLeft:
      text += l.kind == LeftoverKind::kJournal ? "--repair completes it"
                                               : "--repair removes it";
      break;
    case A::kRemoved:
      text += "removed";
      break;
    case A::kCompleted:
      text += "completed";
      break;
    case A::kHeld:
      text += "held by a running program: left alone";
      break;
    case A::kFailed:
      text += "could not be removed";
      break;
  }
  return text + "\n";
}

std::string NetworkLine(const NetworkReport& n) {
  std::string text =
      "  network " +
      (n.name.empty() ? std::string("(none)") : FromCp437(n.name)) + " in " +
      Printable(n.dir);
  if (n.node > 0) text += ", this system is node " + std::to_string(n.node);
  // With neither a list nor an error nothing is said here; PacketDetails has its own note for
  // packets without a list.
  if (n.node_list) {
    text += ", node list of " + Plural(n.nodes, "node");
  } else if (!n.node_list_error.empty()) {
    text += ", node list unreadable: " + Printable(n.node_list_error);
  }
  return text + "\n";
}

}  // namespace

std::string TextReport(const CheckReport& report, bool verbose) {
  std::string out;
  for (const PathReport& path : report.paths) {
    out += PathHeader(path);
    for (const std::string& e : path.errors)
      out += "  error: " + Printable(e) + "\n";
    for (const NetworkReport& n : path.networks) {
      // A failed node list shows even in the short report, where the note on unchecked
      // destinations in PacketDetails does not appear.
      if (verbose || !n.node_list_error.empty()) out += NetworkLine(n);
    }
    for (const PacketReport& p : path.packets) {
      out += PacketLine(p);
      // In the short report, unknown destinations or late bytes bring details even to a clean
      // packet.
      if (verbose || p.result == Result::kRepairable || p.unknown.items > 0 ||
          p.unscanned > 0) {
        out += PacketDetails(p, verbose);
      }
    }
    for (const LeftoverReport& l : path.leftovers) out += LeftoverLine(l);
  }
  const Summary s = Summarize(report);
  out += Plural(s.packets, "packet") + ": " + Grouped(s.clean) + " clean, " +
         Grouped(s.repairable) + " repairable, " + Grouped(s.unreadable) +
         " unreadable, " + Grouped(s.busy) + " busy; " +
         Grouped(s.unknown_destinations) + " with unknown destinations";
  // Shown whenever a repair was asked for, so "0 repaired" differs from a run that only checked.
  if (report.repair) out += "; " + Grouped(s.repaired) + " repaired";
  return out + "\n";
}

}  // namespace vx2::check
