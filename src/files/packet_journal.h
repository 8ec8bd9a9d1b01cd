// Changing a packet in its own file, so that a program that waits for the
// packet's lock (the network software opens the packet, waits, appends)
// appends to the changed packet and loses nothing.
//
// The new bytes, from the first one that changes to the new end, go first
// into a journal beside the packet: created anew (never through a planted
// link), with a header that names the packet, the offset, the old and the
// new length and checksums of the header and of the bytes, flushed to the
// disk with its directory entry. Then, still under the packet's exclusive
// lock, the packet takes its new length, the bytes are copied into it at
// the offset, it is flushed, and the journal goes. The packet keeps its
// inode, owner, mode and links, and the holes before the offset.
//
// A journal that is whole tells that the copy may have stopped halfway
// (the program was killed): every program that opens the packet finishes
// it first (FinishJournal). A journal that is not whole was never used:
// the packet is as it was, and the journal is deleted.
#ifndef VX2_FILES_PACKET_JOURNAL_H_
#define VX2_FILES_PACKET_JOURNAL_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_services.h"

namespace vx2 {

// The journal of the packet at `packet_path`: "_" + its name + ".VX2J" in
// its directory (no packet mask matches it).
std::string JournalPath(const std::string& packet_path);
// The bytes a journal of `tail` new bytes takes on the disk.
int64_t JournalBytes(int64_t tail);
// Whether a file name is a journal's; *packet is then the packet's name.
bool IsJournalName(const std::string& name, std::string* packet);

// New bytes for the end of a packet that the caller holds open and locked
// exclusively.
class TailRewrite {
 public:
  TailRewrite(FileServices& fs, PlatformFile& packet, std::string packet_path);
  // Deletes a journal that was not committed.
  ~TailRewrite();
  TailRewrite(const TailRewrite&) = delete;
  TailRewrite& operator=(const TailRewrite&) = delete;

  // Creates the journal for new bytes from the 0-based `offset` on, after
  // deleting a leftover that no running program holds (one that is held
  // gives kPermissionDenied). An error number.
  int Begin(int64_t offset);
  // The new bytes, written from 0 (= the packet's `offset`). Reads give
  // back what was written; a copy inside the kernel is not offered.
  PlatformFile& Tail();
  // Puts the new bytes in the packet, which ends after them: seals and
  // flushes the journal, then changes the packet as the journal says and
  // deletes the journal. An error number; a failure before the packet was
  // touched deletes the journal, a later one leaves it for FinishJournal.
  int Commit();
  // Gives up before Commit: the journal goes, the packet stays.
  void Discard();

 private:
  class ShiftedFile;
  FileServices& fs_;
  PlatformFile& packet_;
  std::string packet_path_;
  std::string journal_path_;
  std::unique_ptr<PlatformFile> journal_;
  std::unique_ptr<ShiftedFile> tail_;
  FileKey journal_key_;
  int64_t offset_ = 0;
};

enum class JournalFound {
  kNone,       // no journal beside the packet
  kCompleted,  // a whole journal: the interrupted change was completed
  kDropped,    // not whole (the packet was never touched): deleted
  kGivenUp,    // whole, but the packet was not touched yet and another
               // program added to it since: the packet stays, the journal
               // goes
};

// Finishes the journal of the packet at `packet_path`, which the caller
// holds open (`packet`) and locked exclusively. Bytes that another program
// appended after the interrupted run stay at the end. An error number
// (a journal that another process holds gives kPermissionDenied);
// *found says what was there and what was done.
int FinishJournal(FileServices& fs, PlatformFile& packet,
                  const std::string& packet_path, JournalFound* found);

// What a journal beside the packet is, read only: kNone, kCompleted for a
// whole one (to be completed), kDropped for one that is not whole.
JournalFound InspectJournal(FileServices& fs, const std::string& packet_path);

// The words for what FinishJournal did with the journal of `file`; "" for
// kNone.
std::string JournalText(JournalFound found, const std::string& file);

}  // namespace vx2

#endif  // VX2_FILES_PACKET_JOURNAL_H_
