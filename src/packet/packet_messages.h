// Texts shared by the packet screens: the error report, the size picture,
// the "Attempting to open" line.
#ifndef VX2_PACKET_PACKET_MESSAGES_H_
#define VX2_PACKET_PACKET_MESSAGES_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct App;

// The bell (the error tone), "Error: " and the text: in full screen on
// message line 1 with "Press any key..." on line 2 and a pause of up to 15
// seconds that a key ends; in console mode a console line between empty
// lines.
void PacketError(App& app, const std::string& text);

// A size in the picture "#,###,###,###": grouped by three, right-justified
// in 13 columns.
std::string SizePicture(int64_t size);

// "Attempting to open " + the network name and a blank (when the packet
// belongs to a named network) + the file name.
std::string AttemptingToOpen(const std::string& net_name,
                             const std::string& file);

}  // namespace vx2

#endif  // VX2_PACKET_PACKET_MESSAGES_H_
