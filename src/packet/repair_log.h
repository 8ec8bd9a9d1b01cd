// Keeps the repairs that the recovery reports during a pre-scan, and passes
// every event on to another observer, if there is one.
#ifndef VX2_PACKET_REPAIR_LOG_H_
#define VX2_PACKET_REPAIR_LOG_H_

#include <vector>

#include "packet/repair.h"
#include "packet/scan_state.h"

namespace vx2 {

class RepairLog : public ScanObserver {
 public:
  explicit RepairLog(ScanObserver* next = nullptr) : next_(next) {}

  void Taken(ScanState& state, int32_t n, const ItemHeader& header) override {
    if (next_ != nullptr) next_->Taken(state, n, header);
  }
  void Repaired(ScanState& state, const Repair& repair) override {
    repairs.push_back(repair);
    if (next_ != nullptr) next_->Repaired(state, repair);
  }

  std::vector<Repair> repairs;  // in the order they were made

 private:
  ScanObserver* next_;
};

}  // namespace vx2

#endif  // VX2_PACKET_REPAIR_LOG_H_
