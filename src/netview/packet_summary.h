// The packet summary: the loaded packet's items counted by type, with mass
// tagging, untagging, deleting and restoring of a whole type and the sub
// view of sub-board types.
#ifndef VX2_NETVIEW_PACKET_SUMMARY_H_
#define VX2_NETVIEW_PACKET_SUMMARY_H_

#include <string>
#include <vector>

#include "netdata/summary_rows.h"

namespace vx2 {

struct App;

// Builds the summary afresh and shows it from row 6 until the operator
// leaves it; the rows go with it. Refused in low-memory mode (the pop-up
// "lomemused"). The caller repaints its own screen afterwards.
void PktSumm(App& app);

// One list line at a screen row: row `index` (1-based) of `rows`, in the
// cursor bar colours, and with the footer of its tagged and deleted counts
// filled, when row is cursor_row. Nothing for index 0 or above the count.
void PktSummLine(App& app, const std::vector<SummaryRow>& rows, int index,
                 int row, int cursor_row);

// "<1 Day", "1 Day", "12 Days", "+999 Days": an age in days as the list
// shows it.
std::string AgeDaysText(int32_t days);

// Whether the summary acts on a key: ESC, the list keys and its own keys
// (what its menus and help may offer).
bool SummaryKnowsKey(const std::string& key);

}  // namespace vx2

#endif  // VX2_NETVIEW_PACKET_SUMMARY_H_
