// Rewriting the loaded packet: every item that is not deleted is copied to
// a temporary file in the packet's directory, with its destinations
// normalised (and, with DROP_BAD_NODE, nonexistent nodes dropped), and the
// copy then replaces the packet.
#ifndef VX2_PACKET_REWRITE_H_
#define VX2_PACKET_REWRITE_H_

#include <string>

namespace vx2 {

struct App;

// Rewrites the packet `file` in `dir` (ending in "/"), which is the loaded
// packet (app.pkt). Afterwards the packet file holds the rewritten packet,
// or is gone (every item was dropped; its packet-list entry goes too), or
// is unchanged (a failure, with a message). At every instant the old or
// the new packet exists whole on disk; the new one has the old one's
// permission bits (and owner and group where the process may set them),
// and the old one stays locked until the new one has its name. Unless the
// temporary file could not be created, the packet and index files are
// closed and the index file is deleted on return; after a successful copy
// the flag counters are 0 and the search form is reset.
void Rewrite(App& app, const std::string& dir, const std::string& file);

}  // namespace vx2

#endif  // VX2_PACKET_REWRITE_H_
