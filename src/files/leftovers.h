// What a run of the program that was killed (kill -9, a crash, a power
// loss) left behind: the journal of an interrupted rewrite or repair and
// old temporary copies in a packet directory, the settings writer's
// temporary file in the start directory, and the item index files of its
// packets in the temporary directory. Such files can be as large as a
// packet, and no orderly exit comes to delete them.
#ifndef VX2_FILES_LEFTOVERS_H_
#define VX2_FILES_LEFTOVERS_H_

namespace vx2 {

struct App;

// Puts right the leftovers in every network directory (and the alternate
// path), the start directory and the temporary directory: completes each
// interrupted rewrite under its packet's lock and says so on the console
// (a journal that is not whole, or whose packet is gone, is deleted),
// deletes the temporary files of files/leftover_files.h and the item index
// file of every packet found. A file (or packet) that another running
// program still holds locked stays. Needs the network table, the packet
// list and the host configuration; does nothing without file locking,
// which alone tells a leftover from a file in use.
void RemoveLeftovers(App& app);

}  // namespace vx2

#endif  // VX2_FILES_LEFTOVERS_H_
