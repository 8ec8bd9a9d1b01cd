/*
 * Builds the JSON document from the bottom up: small functions turn stretches, types, repairs,
 * packets and networks into values, and JsonReport joins them under their paths. Keys come out in
 * the order written here, because ordered_json keeps insertion order. A value that does not apply
 * is written as null and its key stays, so readers find the same keys in each object of a kind.
 */
#include "check/report_json.h"

#include <nlohmann/json.hpp>

#include "check/shown_text.h"
#include "check/version.h"

namespace vx2::check {
namespace {

using json = nlohmann::ordered_json;

// A text or null when it is empty.
json TextOrNull(const std::string& text) {
  return text.empty() ? json(nullptr) : json(Printable(text));
}

json StretchJson(const Stretch& s) {
  // Item number 0 means that the stretch belongs to no item. The lost_item key is placed here as
  // null to fix its position; the assignment below replaces only its value.
  json j = {{"offset", s.offset},
            {"length", s.length},
            {"action", ActionName(s.action)},
            {"item", s.item == 0 ? json(nullptr) : json(s.item)},
            {"lost_item", nullptr},
            {"grows_by", s.grows_by}};
  if (s.lost) {
    j["lost_item"] = {{"offset", s.lost->offset},
                      {"size", s.lost->size},
                      {"main_type", s.lost->main_type},
                      {"minor_type", s.lost->minor_type},
                      {"was_blanked", s.lost->was_blanked}};
  }
  return j;
}

json StretchesJson(const std::vector<Stretch>& stretches) {
  // Started as an array so that an empty list is written as [] and not as null.
  json list = json::array();
  for (const Stretch& s : stretches) list.push_back(StretchJson(s));
  return list;
}

json UnknownJson(const PacketReport& p) {
  json nodes = json::array();
  for (const UnknownNode& n : p.unknown.nodes) {
    // The braces become an object only while each element is a pair that begins with a string;
    // otherwise the library makes an array of them.
    nodes.push_back({{"node", n.node},
                     {"destinations", n.destinations},
                     {"oldest_days", n.oldest_days},
                     {"newest_days", n.newest_days}});
  }
  // "checked" tells a count of 0 that was found from one that stands there because no node list
  // was loaded.
  return {{"checked", p.node_list},
          {"items", p.unknown.items},
          {"first_items", p.unknown.first_items},
          {"nodes", std::move(nodes)}};
}

// Keeps one row per subtype, where the Prometheus report sums them.
json TypesJson(const std::vector<TypeRow>& types) {
  json list = json::array();
  for (const TypeRow& t : types) {
    list.push_back({{"main_type", t.main_type},
                    {"minor_type", t.minor_type},
                    {"subtype", Printable(t.subtype)},
                    {"label", Printable(t.label)},
                    {"count", t.count},
                    {"bytes", t.bytes},
                    {"oldest_days", t.oldest_days},
                    {"newest_days", t.newest_days}});
  }
  return list;
}

json RepairJson(const std::optional<RepairOutcome>& r) {
  // Null means there is no repair outcome, which differs from a repair that ran and changed
  // nothing.
  if (!r) return nullptr;
  // RepairPacket sets new_size only when it ends with kRepaired, so the other statuses show null
  // instead of a misleading 0.
  return {{"status", RepairStatusName(r->status)},
          {"changes", StretchesJson(r->changes)},
          {"new_size", r->status == RepairOutcome::Status::kRepaired
                           ? json(r->new_size)
                           : json(nullptr)},
          {"message", TextOrNull(r->message)},
          {"journal", r->journal == JournalFound::kNone
                          ? json(nullptr)
                          : json(JournalFoundName(r->journal))},
          {"unscanned_bytes", r->unscanned}};
}

json PacketJson(const PacketReport& p) {
  // The item count is shown only for these two results. A packet found clean that grew during the
  // check ends as busy, so its count is null although its types are still listed.
  const bool loaded =
      p.result == Result::kClean || p.result == Result::kRepairable;
  // The journal is given here as what a repair would do with it, "complete" or "delete"; the one
  // inside "repair" names what the repair found.
  return {{"path", Printable(p.path)},
          {"network",
           p.network.empty() ? json(nullptr) : json(FromCp437(p.network))},
          {"file", Printable(p.file)},
          {"size", p.size},
          {"result", ResultName(p.result)},
          {"reason", p.why == Unreadable::kNone ? json(nullptr)
                                                : json(UnreadableName(p.why))},
          {"message", TextOrNull(p.message)},
          {"items", loaded ? json(p.items) : json(nullptr)},
          {"first_item_invalid", p.first_item_invalid},
          {"damage", StretchesJson(p.damage)},
          {"unknown_destinations", UnknownJson(p)},
          {"types", TypesJson(p.types)},
          {"repair", RepairJson(p.repair)},
          {"journal", p.journal == JournalFound::kCompleted ? json("complete")
                      : p.journal == JournalFound::kDropped ? json("delete")
                                                            : json(nullptr)},
          {"unscanned_bytes", p.unscanned}};
}

json NetworkJson(const NetworkReport& n) {
  // Network names are converted from code page 437, while directories go through Printable like
  // other paths.
  return {{"name", n.name.empty() ? json(nullptr) : json(FromCp437(n.name))},
          {"directory", Printable(n.dir)},
          {"node", n.node},
          {"node_list",
           {{"loaded", n.node_list},
            {"nodes", n.nodes},
            {"error", TextOrNull(n.node_list_error)}}}};
}

}  // namespace

std::string JsonReport(const CheckReport& report) {
  // The summary and the exit status are both computed from this same report, so they describe the
  // packets listed below.
  const Summary s = Summarize(report);
  json summary = {{"packets", s.packets},
                  {"clean", s.clean},
                  {"repairable", s.repairable},
                  {"unreadable", s.unreadable},
                  {"busy", s.busy},
                  {"unknown_destinations", s.unknown_destinations},
                  {"repaired", s.repaired}};
  json paths = json::array();
  for (const PathReport& path : report.paths) {
    json packets = json::array();
    for (const PacketReport& p : path.packets) {
      packets.push_back(PacketJson(p));
    }
    json networks = json::array();
    for (const NetworkReport& n : path.networks) {
      networks.push_back(NetworkJson(n));
    }
    json errors = json::array();
    for (const std::string& e : path.errors) errors.push_back(Printable(e));
    json leftovers = json::array();
    for (const LeftoverReport& l : path.leftovers) {
      leftovers.push_back({{"file", Printable(l.path)},
                           {"kind", LeftoverKindName(l.kind)},
                           {"action", LeftoverActionName(l.action)}});
    }
    paths.push_back({{"path", Printable(path.path)},
                     {"kind", PathKindName(path.kind)},
                     {"errors", std::move(errors)},
                     {"networks", std::move(networks)},
                     {"packets", std::move(packets)},
                     {"leftovers", std::move(leftovers)}});
  }
  const json doc = {{"program", "vx2check"},
                    {"version", kCheckVersion},
                    {"schema", kJsonSchema},
                    {"repair", report.repair},
                    {"exit_status", ExitStatus(report)},
                    {"summary", std::move(summary)},
                    {"paths", std::move(paths)}};
  // Indented by two spaces, with non-ASCII text left as UTF-8. The replace handler puts U+FFFD for
  // invalid bytes; the default handler would throw and lose the whole report.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace vx2::check
