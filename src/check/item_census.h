// The items of a packet counted as the packet summary groups them (main
// type, minor type and, for the sub requests and posts by name, the sub's
// name), with the viewer's type labels, and the destinations that the
// network's node list does not hold, counted as the nonexistent-node list
// counts them. The census counts each item as the pre-scan takes it, so the
// packet is read once and nothing is kept per item; what the recovery
// changed afterwards is read again.
#ifndef VX2_CHECK_ITEM_CENSUS_H_
#define VX2_CHECK_ITEM_CENSUS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "check/check_report.h"
#include "items/item_access.h"
#include "packet/scan_state.h"

namespace vx2 {
struct App;
}

namespace vx2::check {

struct Census {
  std::vector<TypeRow> types;  // in the summary's order
  UnknownDestinations unknown;
};

class CensusTaker : public ScanObserver {
 public:
  // The census of the packet that app is about to pre-scan; destinations
  // are looked up when its node list is loaded.
  explicit CensusTaker(App& app);

  void Taken(ScanState& state, int32_t n, const ItemHeader& header) override;
  // A repair of an item counted already (the first item, blanked once the
  // end is reached) makes the census count every item again.
  void Repaired(ScanState& state, const Repair& repair) override;

  // Once the pre-scan has loaded the packet. False when an item cannot be
  // read.
  bool Finish(Census* out);

 private:
  // What the census keeps of the last item taken until the next one is
  // taken: the recovery may still blank it (and only it) meanwhile.
  struct Seen {
    int32_t text_length = 0;
    uint16_t main_type = 0;
    uint16_t minor_type = 0;
    int16_t dest_count = 0;
    int32_t days = 0;
    int32_t subtype = -1;  // index into subtypes_ for the sub traffic
  };
  // A row of the census as it is counted, before the rows are sorted.
  struct Counted {
    TypeRow row;
    int32_t subtype = -1;  // as in Seen
    int32_t first_item = 0;
  };

  // Describes an item as GetItem read it; its unknown destinations go to
  // *unknown.
  Seen Describe(const CurrentItem& item, std::vector<uint16_t>* unknown);
  // The same from the item's header and its first bytes as DecodeHead
  // takes them (header, destination list, subtype bytes).
  Seen DescribeHead(const ItemHeader& h, const uint8_t* head,
                    std::vector<uint16_t>* unknown);
  // What Describe takes from the header alone.
  Seen Fields(const ItemHeader& h) const;
  // Adds a destination to *unknown when the node list does not hold it.
  void Unknown(uint16_t node, std::vector<uint16_t>* unknown);
  bool Known(uint16_t node);
  // The number of a sub's name in subtypes_, which holds each name once.
  int32_t SubtypeNumber(const std::string& subtype);
  // Counts the items up to `last` that are not counted yet: the last one
  // taken as it was seen unless its index record changed since, the others
  // (made or changed by the recovery) read again, from the pre-scan's
  // window while it runs (`state`), else as the viewer reads an item.
  bool CountUpTo(int32_t last, ScanState* state);
  // Reads the item at a position from the pre-scan's window and describes
  // it, as Describe does.
  bool DescribeAt(ScanState& state, int64_t position, Seen* out,
                  std::vector<uint16_t>* unknown);
  // Adds item n, described by s, with its unknown destinations.
  void Count(int32_t n, const Seen& s, const std::vector<uint16_t>& unknown);

  App& app_;
  int64_t now_;
  bool nodes_;
  std::vector<int8_t> known_;      // by node: -1 not looked up, 0 no, 1 yes
  std::vector<uint16_t> unknown_;  // of an item read again
  std::vector<std::string> subtypes_;
  std::unordered_map<std::string, int32_t> subtype_numbers_;

  int32_t counted_items_ = 0;  // items 1 to this are counted
  int32_t pending_ = 0;        // the last item taken, not counted yet
  Seen pending_seen_;
  std::vector<uint16_t> pending_unknown_;
  // The census as counted so far: rows by main type, minor type and
  // subtype number; unknown destinations by node.
  std::vector<Counted> counted_;
  std::unordered_map<uint64_t, size_t> row_at_;
  // The row counted last: items of one type often follow each other.
  size_t row_ = SIZE_MAX;
  uint64_t row_key_ = 0;
  UnknownDestinations unknown_out_;
  std::unordered_map<uint16_t, size_t> node_at_;
};

}  // namespace vx2::check

#endif  // VX2_CHECK_ITEM_CENSUS_H_
