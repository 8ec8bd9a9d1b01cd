// What an instance of the program that was killed (kill -9, a crash, a
// power loss) left behind: its rewrite's temporary file in a packet
// directory, and the item index files of its packets in the temporary
// directory. Such files can be as large as a packet, and no orderly exit
// comes to delete them.
#ifndef VX2_FILES_LEFTOVERS_H_
#define VX2_FILES_LEFTOVERS_H_

namespace vx2 {

struct App;

// Deletes this instance's leftovers in every network directory (and the
// alternate path) and in the temporary directory: the files
// "_VX2_TMP." + instance, and the item index file of every packet found.
// A file that another running program still holds locked stays. Needs the
// network table, the packet list and the host configuration; does nothing
// without file locking, which alone tells a leftover from a file in use.
void RemoveLeftovers(App& app);

}  // namespace vx2

#endif  // VX2_FILES_LEFTOVERS_H_
