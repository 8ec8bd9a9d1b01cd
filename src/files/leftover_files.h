// The files that a run of the program which was killed (kill -9, a crash,
// a power loss) can leave in a directory, and how each is put right: a
// packet's journal is completed (or, not whole, deleted) under the
// packet's lock; a temporary file that no running program holds is
// deleted. The viewer does this at its start, vx2check --repair for the
// directories it checks; a check without --repair only reports them.
#ifndef VX2_FILES_LEFTOVER_FILES_H_
#define VX2_FILES_LEFTOVER_FILES_H_

#include <string>
#include <vector>

#include "files/packet_journal.h"
#include "platform/file_services.h"

namespace vx2 {

enum class LeftoverKind {
  kJournal,       // "_" + packet + ".VX2J": a rewrite or repair's journal
  kSettingsTemp,  // "_BRIQINI.$$$": a settings write's temporary file
  kRewriteTemp,   // "_VX2_TMP." + instance: an earlier rewrite's copy
  kRepairTemp,    // "_" + packet + ".VX2CHK": an earlier repair's copy
};

struct LeftoverFile {
  std::string path;
  LeftoverKind kind = LeftoverKind::kJournal;
  std::string packet;  // a journal's packet (its path)
};

// The leftovers in a directory (ending in "/" or not), by name.
std::vector<LeftoverFile> FindLeftovers(FileServices& fs,
                                        const std::string& dir);

enum class LeftoverDone {
  kRemoved,    // deleted (a journal: its packet is gone, or it was not
               // whole)
  kCompleted,  // a journal: its packet was completed (see *found)
  kHeld,       // another running program holds it (or its packet): left
  kFailed,     // it could not be deleted or completed
};

// Puts one leftover right. For a journal, *found says what FinishJournal
// did.
LeftoverDone ClearLeftover(FileServices& fs, const LeftoverFile& file,
                           JournalFound* found);

// The words for a kind of leftover ("the journal of an interrupted
// rewrite", ...).
const char* LeftoverWhat(LeftoverKind kind);

}  // namespace vx2

#endif  // VX2_FILES_LEFTOVER_FILES_H_
