// The items of a packet counted as the packet summary groups them (main
// type, minor type and, for the sub requests and posts by name, the sub's
// name), with the viewer's type labels, and the destinations that the
// network's node list does not hold, counted as the nonexistent-node list
// counts them. The census watches the pre-scan take each item, so the
// packet is read once; what the recovery changed afterwards is read again.
#ifndef VX2_CHECK_ITEM_CENSUS_H_
#define VX2_CHECK_ITEM_CENSUS_H_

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

  // Once the pre-scan has loaded the packet. False when an item cannot be
  // read.
  bool Finish(Census* out);

 private:
  // What the census keeps of an item: small, one per item.
  struct Seen {
    int32_t text_length = 0;
    uint16_t main_type = 0;
    uint16_t minor_type = 0;
    int16_t dest_count = 0;
    bool seen = false;
    int32_t days = 0;
    uint32_t unknown_at = 0;  // its unknown destinations in unknown_
    uint16_t unknown_count = 0;
    int32_t subtype = -1;  // index into subtypes_ for the sub traffic
  };
  // A row of the census as it is counted, before the rows are sorted.
  struct Counted {
    TypeRow row;
    int32_t subtype = -1;  // as in Seen
    int32_t first_item = 0;
  };

  Seen Describe(const CurrentItem& item);
  bool Known(uint16_t node);
  // The number of a sub's name in subtypes_, which holds each name once.
  int32_t SubtypeNumber(const std::string& subtype);

  App& app_;
  int64_t now_;
  bool nodes_;
  std::vector<int8_t> known_;  // by node: -1 not looked up, 0 no, 1 yes
  std::vector<Seen> seen_;     // by item number - 1
  std::vector<uint16_t> unknown_;
  std::vector<std::string> subtypes_;
  std::unordered_map<std::string, int32_t> subtype_numbers_;
  CurrentItem item_;  // decoded as GetItem decodes
};

}  // namespace vx2::check

#endif  // VX2_CHECK_ITEM_CENSUS_H_
