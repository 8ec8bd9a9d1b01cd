// Rewriting the loaded packet: every item that is not deleted stays, with
// its destinations normalised (and, with DROP_BAD_NODE, nonexistent nodes
// dropped), and the packet's own file takes the new bytes from the first
// item that changes, through its journal (files/packet_journal.h).
#ifndef VX2_PACKET_REWRITE_H_
#define VX2_PACKET_REWRITE_H_

#include <string>

namespace vx2 {

struct App;

// Rewrites the packet `file` in `dir` (ending in "/"), which is the loaded
// packet (app.pkt). Afterwards the packet file holds the rewritten packet
// (empty, and out of the packet list, when every item was dropped), or is
// unchanged (a failure, with a message), or, when writing into it failed
// halfway, is completed from its journal when it is loaded again. It stays
// locked throughout, keeps its inode, mode, owner and links, and bytes
// added past what the pre-scan took in follow the items. When the journal
// cannot be created or the free space cannot hold the changed tail,
// nothing is written and the packet stays loaded; otherwise the packet and
// index files are closed and the index file is deleted on return; after a
// successful rewrite the flag counters are 0 and the search form is reset.
void Rewrite(App& app, const std::string& dir, const std::string& file);

}  // namespace vx2

#endif  // VX2_PACKET_REWRITE_H_
