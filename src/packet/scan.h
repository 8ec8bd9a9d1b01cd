// The pre-scan of a packet: every item tested, the item index written,
// damage repaired in the packet file.
#ifndef VX2_PACKET_SCAN_H_
#define VX2_PACKET_SCAN_H_

#include <string>

namespace vx2 {

struct App;
class ScanObserver;

// Opens dir + file, pre-scans it and builds its item index. True when the
// packet and its index are open and item 1 is current; false when loading
// was abandoned (both files are then closed).
bool Scan(App& app, const std::string& dir, const std::string& file);
// The same, with an observer that sees every item the pre-scan takes.
bool ScanObserved(App& app, const std::string& dir, const std::string& file,
                  ScanObserver* observer);

}  // namespace vx2

#endif  // VX2_PACKET_SCAN_H_
