/*
 * Writes the check's results as gauges in the Prometheus text format. AddPacket, AddPath and
 * PrometheusReport add samples in whatever order suits them, and Families gathers them by metric
 * name, so samples of several packets still come out grouped. Text joins the families once
 * everything has been added.
 */
#include "check/report_prometheus.h"

#include <charconv>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "check/shown_text.h"

namespace vx2::check {
namespace {

using Labels = std::vector<std::pair<std::string, std::string>>;

// An argument that is neither int64_t nor double, such as a uint32_t, would be ambiguous between
// the two overloads; the int64_t{...} at the calls picks this one.
std::string Number(int64_t value) { return std::to_string(value); }

// The shortest text that reads back as the same double.
std::string Number(double value) {
  // The shortest form of a double is far below 64 characters. to_chars writes no terminating zero,
  // so the string is built from the two ends.
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : "NaN";
}

// The metric families in the order of their first sample; each family's
// lines stay together, as the text format asks. A second sample with the
// labels of an earlier one (a packet named twice on the command line) is
// left out: a file with a series twice is refused whole by the collector.
class Families {
 public:
  void Add(const std::string& name, const std::string& help,
           const Labels& labels, const std::string& value) {
    // A new name is mapped to the index its family is about to get. Indexes stay right when the
    // vector grows, where pointers would not.
    auto [it, added] = index_.try_emplace(name, families_.size());
    // Only the first help text for a name is kept.
    if (added) families_.push_back({name, help, {}});
    Family& family = families_[it->second];
    std::string series = name;
    if (!labels.empty()) {
      series += '{';
      for (size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) series += ',';
        series += labels[i].first + "=\"" +
                  PrometheusLabelValue(labels[i].second) + '"';
      }
      series += '}';
    }
    // The value is not part of the key, so a repeated series is dropped even when its value
    // differs: the first one wins.
    if (!seen_.insert(series).second) return;
    family.lines.push_back(series + ' ' + value + '\n');
  }

  std::string Text() const {
    std::string text;
    for (const Family& f : families_) {
      text += "# HELP " + f.name + ' ' + f.help + '\n';
      text += "# TYPE " + f.name + " gauge\n";
      for (const std::string& line : f.lines) text += line;
    }
    return text;
  }

 private:
  struct Family {
    std::string name;
    std::string help;
    std::vector<std::string> lines;
  };
  std::vector<Family> families_;
  std::map<std::string, size_t> index_;
  std::set<std::string> seen_;
};

Labels PacketLabels(const PacketReport& p) {
  // The path keeps apart packets of the same file name in different directories.
  return {{"network", FromCp437(p.network)},
          {"packet", Printable(p.file)},
          {"path", Printable(p.path)}};
}

// Takes the labels by value, so the caller's set stays as it was and can be extended again for the
// next sample.
Labels With(Labels labels, const std::string& name, const std::string& value) {
  labels.emplace_back(name, value);
  return labels;
}

void AddPacket(Families& f, const PacketReport& p) {
  const Labels labels = PacketLabels(p);
  // All four results are written each time, so a series does not vanish when the result changes. A
  // repairable packet gives 0, 1, 0, 0.
  for (Result r : {Result::kClean, Result::kRepairable, Result::kUnreadable,
                   Result::kBusy}) {
    f.Add("vx2check_packet_result",
          "The packet's result: 1 for the result it has, 0 for the others.",
          With(labels, "result", ResultName(r)), p.result == r ? "1" : "0");
  }
  f.Add("vx2check_packet_size_bytes",
        "The packet's size on the disk when it was checked.", labels,
        Number(p.size));
  int64_t damaged = 0;
  int64_t lost = 0;
  for (const Stretch& s : p.damage) {
    damaged += s.length;
    // An item that was blanked before is not counted as lost again. Stretches of 100 and 20 bytes,
    // the second over such an item, give 120 damaged bytes and 0 lost items.
    if (s.lost && !s.lost->was_blanked) ++lost;
  }
  // Written for unreadable and busy packets too, where 0 does not mean undamaged;
  // vx2check_packet_result has to be read with it.
  f.Add("vx2check_packet_damaged_bytes",
        "Bytes in the packet's damaged stretches.", labels, Number(damaged));
  f.Add("vx2check_packet_damaged_stretches",
        "Damaged stretches in the packet, each repaired as the viewer's "
        "recovery does.",
        labels, Number(static_cast<int64_t>(p.damage.size())));
  f.Add("vx2check_packet_lost_items",
        "Items the recovery blanks to take in a damaged stretch: they are "
        "lost.",
        labels, Number(lost));
  if (p.result == Result::kClean || p.result == Result::kRepairable) {
    // By main and minor type and label; the subs of sub items are summed.
    std::map<std::tuple<uint32_t, uint32_t, std::string>,
             std::pair<int64_t, int64_t>>
        types;
    for (const TypeRow& t : p.types) {
      // Rows that differ only in their subtype would have equal labels, and Add would drop all but
      // the first. Counts of 3 and 4 are therefore summed to 7 here; a new entry starts at zero.
      auto& [count, bytes] =
          types[{t.main_type, t.minor_type, Printable(t.label)}];
      count += t.count;
      bytes += t.bytes;
    }
    for (const auto& [type, sums] : types) {
      const Labels typed = With(
          With(With(labels, "main_type", Number(int64_t{std::get<0>(type)})),
               "minor_type", Number(int64_t{std::get<1>(type)})),
          "type", std::get<2>(type));
      f.Add("vx2check_packet_items",
            "Items of the packet after the pre-scan's repairs, by type.", typed,
            Number(sums.first));
      f.Add("vx2check_packet_item_bytes",
            "Bytes of the packet's items, by type.", typed,
            Number(sums.second));
    }
  }
  // Without a node list these samples are left out, since a 0 would claim that the destinations
  // had been checked.
  if (p.node_list) {
    f.Add("vx2check_packet_unknown_destination_items",
          "Items addressed to nodes that the network's node list does not "
          "hold.",
          labels, Number(p.unknown.items));
    f.Add("vx2check_packet_unknown_destination_nodes",
          "Nodes the packet addresses that the network's node list does not "
          "hold.",
          labels, Number(static_cast<int64_t>(p.unknown.nodes.size())));
  }
  if (p.repair) {
    f.Add("vx2check_packet_repaired",
          "With --repair: 1 when the repaired packet replaced the damaged "
          "one.",
          labels,
          p.repair->status == RepairOutcome::Status::kRepaired ? "1" : "0");
  }
}

void AddPath(Families& f, const PathReport& path) {
  const Labels labels = {{"path", Printable(path.path)},
                         {"kind", PathKindName(path.kind)}};
  // A missing path has its error too.
  f.Add("vx2check_path_errors",
        "Things of a checked path that could not be read (a missing path, "
        "NETWORKS.DAT, a network directory).",
        labels, Number(static_cast<int64_t>(path.errors.size())));
  for (const NetworkReport& n : path.networks) {
    // A directory outside any BBS has an empty network name, so the directory label tells such
    // entries apart. The PATH is not a label: the same network and directory met under two PATHs
    // give one series, with the first one's value.
    const Labels net = {{"network", FromCp437(n.name)},
                        {"directory", Printable(n.dir)}};
    f.Add("vx2check_network_node_list_loaded",
          "1 when the network's node list was read, so that destinations "
          "were checked.",
          net, n.node_list ? "1" : "0");
    f.Add("vx2check_network_nodes", "Nodes in the network's node list.", net,
          Number(int64_t{n.nodes}));
  }
}

}  // namespace

std::string PrometheusLabelValue(const std::string& value) {
  std::string out;
  // One pass over the characters, so a backslash added for a quote is not escaped again. The value
  // a"b\c becomes a\"b\\c.
  for (char c : value) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string PrometheusReport(const CheckReport& report, const RunTimes& times) {
  Families f;
  // The families appear in the order of their first sample, so this loop puts the packet metrics
  // ahead of those for paths and for the run.
  for (const PathReport& path : report.paths) {
    for (const PacketReport& p : path.packets) AddPacket(f, p);
  }
  for (const PathReport& path : report.paths) AddPath(f, path);
  const Summary s = Summarize(report);
  // The braced list needs four pairs of one type. A result that no packet has is written as 0.
  for (const auto& [result, count] :
       {std::pair{"clean", s.clean}, std::pair{"repairable", s.repairable},
        std::pair{"unreadable", s.unreadable}, std::pair{"busy", s.busy}}) {
    f.Add("vx2check_packets", "Packets checked, by result.",
          {{"result", result}}, Number(count));
  }
  f.Add("vx2check_packets_with_unknown_destinations",
        "Packets with items addressed to nodes their node list does not "
        "hold.",
        {}, Number(s.unknown_destinations));
  // Left out when no repair was asked for, which differs from a repair run that replaced nothing.
  if (report.repair) {
    f.Add("vx2check_packets_repaired",
          "With --repair: packets whose repaired copy replaced them.", {},
          Number(s.repaired));
  }
  f.Add("vx2check_run_exit_status",
        "The check's exit status: 0 all clean, 1 damage or unknown "
        "destinations, 2 something could not be read.",
        {}, Number(int64_t{ExitStatus(report)}));
  // The times come from the caller; no clock is read here, so the same arguments give the same
  // text.
  f.Add("vx2check_run_duration_seconds", "How long the check took.", {},
        Number(times.duration_seconds));
  f.Add("vx2check_run_timestamp_seconds",
        "When the check ended, in seconds since 1970 (UTC).", {},
        Number(times.end_unix_seconds));
  return f.Text();
}

}  // namespace vx2::check
