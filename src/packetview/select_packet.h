// The packet selection screen: the list of packets found, the cursor-pad
// keys, Enter to choose, Alt+A for another search path, Alt+X (or ESC) to
// leave the program.
#ifndef VX2_PACKETVIEW_SELECT_PACKET_H_
#define VX2_PACKETVIEW_SELECT_PACKET_H_

#include <cstdint>

namespace vx2 {

struct App;

// The packet-list index of the packet chosen, 0 when the operator chose to
// leave the program. On a choice the current network becomes the entry's
// and the four flag counters are set to 0. Searches the directories again
// unless the list is the one built at start-up; an empty list ends the
// program.
int SelectPacket(App& app);

// Paints the list line of entry `index` (of `length`) at a screen row: in
// the cursor bar colours when the row is the cursor row, else white on
// blue; a blank line past the last entry.
void SelectPacketLine(App& app, int row, int32_t index, int32_t length,
                      int cursor_row);

// Alt+A: asks for another directory to search for packets and searches
// again (an empty entry offers all network directories).
void NewSearchPath(App& app);

}  // namespace vx2

#endif  // VX2_PACKETVIEW_SELECT_PACKET_H_
