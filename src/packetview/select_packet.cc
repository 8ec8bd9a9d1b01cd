/*
 * Runs the packet selection screen as one key loop over app.lists.packs. SelectPacket makes sure
 * the list is fresh, draws it and offers each key to the scroll list first; what the list does not
 * take is tried as Enter, menu, help, exit or new path. A key picked in the menus goes round the
 * same loop through `pending`, so both ways share one set of handlers. Entry 0 of the list is no
 * packet: its size field tells whether the list must be searched again, and index 0 means leaving.
 */
#include "packetview/select_packet.h"

#include <string>

#include "config/host_config.h"
#include "packet/find_packs.h"
#include "packet/packet_messages.h"
#include "packetview/packet_select_layout.h"
#include "platform/key_source.h"
#include "ui/app.h"
#include "ui/exit.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/main_screen_layout.h"
#include "ui/pull_down.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/scroll_list.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace ps = packet_select;

constexpr char kEnter = '\r';
constexpr char kEsc = 27;
constexpr int kAltA = 30;
constexpr int kAltX = 45;
constexpr int kF1 = 59;
// This screen's menus: "packetfile" and "help".
constexpr int kFirstMenu = 20;
constexpr int kLastMenu = 21;

constexpr char kLoadedMark = 26;
constexpr int kPathWidth = 69;

// What a directory name may hold: the digits, the letters, the characters
// 128 to 255, the punctuation DOS allows in names, and "/" (this system's
// separator; a "\" typed is taken as one).
std::string PathCharacters() {
  std::string set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  set += "!#$&'(),-.:=[\\]^_`{}~/";
  // The counter is an int because an unsigned char never gets past 255 and the loop would not end.
  for (int c = 128; c <= 255; ++c) set.push_back(static_cast<char>(c));
  return set;
}

std::string Fit(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Entry 0 is not a packet, so a vector of 3 entries holds 2 packets, at indexes 1 and 2. An empty
// vector gives -1, which is why callers test for <= 0.
int32_t Count(const App& app) {
  return static_cast<int32_t>(app.lists.packs.size()) - 1;
}

void ShowPrompt(App& app) {
  Message(app, 1, "Use cursor pad keys to select packet");
  Message(app, 2,
          std::string("Press ENTER when packet is selected, or ") +
              (app.set.use_pull_down ? "ESC for menus" : "ESC to exit"));
}

// The painter holds references to app and list, so it must not outlive them. The cursor row is
// worked out at each call from list.row, so a moved cursor is seen: list.row 3 is screen row 9 + 3
// - 1 = 11.
ListLinePainter Painter(App& app, const ScrollList& list) {
  return [&app, &list](int row, int32_t entry, bool) {
    SelectPacketLine(app, row, entry, list.count, ps::kListTop + list.row - 1);
  };
}

void ShowBar(App& app, const ScrollList& list) {
  VertiBar(app, ps::kBarCol, ps::kListTop, ps::kListTop + list.page - 1,
           list.count, list.Current());
}

void DrawScreen(App& app, const ScrollList& list) {
  ShowGUI(app, ps::kBlockRow, ps::kBlockCol, "packetselect" + app.scr.suffix);
  DrawListPage(list, ps::kListTop, Painter(app, list));
  ShowBar(app, list);
  ShowPrompt(app);
}

// ESC with the menus off, or Alt+X.
bool ExitWanted(App& app) {
  // With the safety setting off the program is left without a question.
  if (!app.set.safety) return true;
  Message(app, 2, "");
  Message(app, 1, "Are you sure you want to exit to DOS?");
  return YesOrNo(app, true, true);
}

// The file name alone is not enough, since two networks may each have a packet of the same name;
// the network name must match too. With no packet loaded nothing is marked.
bool IsLoaded(const App& app, int32_t index) {
  const PacketEntry& e = app.lists.packs[static_cast<size_t>(index)];
  return !app.pkt.file.empty() && e.file == app.pkt.file &&
         PacketNetName(app, index) == app.pkt.net_name;
}

}  // namespace

void SelectPacketLine(App& app, int row, int32_t index, int32_t length,
                      int cursor_row) {
  // A row past the last entry never gets the cursor colours, even if it is the cursor row.
  const bool cursor = row == cursor_row && index <= length;
  std::string line;
  if (index >= 1 && index <= length) {
    const PacketEntry& e = app.lists.packs[static_cast<size_t>(index)];
    line = " " + Fit(PacketNetName(app, index), ps::kNameWidth) +
           (IsLoaded(app, index) ? kLoadedMark : ' ') +
           Fit(e.file, ps::kFileWidth) + "  " + SizePicture(e.size) + " ";
  }
  // For an index outside the list the line is still empty here and becomes 47 blanks, which erase
  // what stood in the row.
  PrintAt(app, row, ps::kLineCol, ListFore(app, cursor), ListBack(app, cursor),
          Fit(line, ps::kLineWidth));
}

void NewSearchPath(App& app) {
  Message(app, 1, "Enter new path to search for packets:");
  Message(app, 2, "");
  const std::string entry =
      Build(app, BottomRow(app.scr, main_screen::kMessageRowBefore1 + 2),
            main_screen::kMessageCol, kPathWidth, PathCharacters(),
            app.start.alt_path, true);
  if (entry.empty()) {
    if (app.set.safety) {
      Message(app, 2, "");
      Message(app, 1, "Search all paths in NETWORKS.DAT for packets?");
    }
    if (YesOrNo(app, true, true)) {
      app.start.alt_path.clear();
      FindPacks(app, true);
    }
    return;
  }
  const std::string path = CompleteDir(DosPath(app, entry));
  if (!app.sys.fs.DirExists(path)) {
    PacketError(app, "Invalid path!");
    return;
  }
  // Kept because the search reads the path from app.start and may clear it. On failure the old
  // path is put back and searched again, so the list on screen matches the path once more.
  const std::string before = app.start.alt_path;
  app.start.alt_path = path;
  // A path without packets makes the search fall back to the networks and
  // forget the path: that is a failure here too.
  if (!FindPacks(app, true) || app.start.alt_path.empty()) {
    PacketError(app, "Invalid path or no packets found!");
    app.start.alt_path = before;
    FindPacks(app, true);
  }
}

int SelectPacket(App& app) {
  auto& packs = app.lists.packs;
  if (packs.empty()) packs.resize(1);
  // A size of -1 in entry 0 marks a list that may be used as it is. The mark is cleared right
  // after, so the next call searches again and picks up files that have come or gone.
  if (packs[0].size != -1) FindPacks(app, true);
  packs[0].size = 0;
  if (Count(app) <= 0) ExitProg(app, true);

  ScrollList list{Count(app), ps::ListRows(app.scr.lines), 1, 1};
  list.Fit();
  DrawScreen(app, list);
  std::string pending;  // a key chosen from the menus
  for (;;) {
    // Must be read before `pending` is emptied; the ESC test below needs to know where the key
    // came from.
    const bool from_menus = !pending.empty();
    const std::string key =
        from_menus ? std::move(pending) : GetKey(app, kKeyWaitForceClock);
    // A moved-from string has no guaranteed content. Without this the next round could take a
    // leftover for another menu key.
    pending.clear();
    const ListMove move =
        ListKey(app, list, key, ps::kListTop, Painter(app, list));
    if (move != ListMove::kOther) {
      // A refused move leaves the position unchanged, so the bar is not redrawn.
      if (move != ListMove::kRefused) ShowBar(app, list);
      continue;
    }
    if (key.size() == 1 && key[0] == kEnter) {
      const int chosen = static_cast<int>(list.Current());
      app.lists.cur_net = packs[static_cast<size_t>(chosen)].net;
      app.counts.Reset();
      return chosen;
    }
    const bool esc = key.size() == 1 && key[0] == kEsc;
    // ESC from the keyboard opens the menus, but ESC coming back out of them falls through to the
    // exit question. Without the from_menus test it would just open the menus again.
    if (esc && app.set.use_pull_down && !from_menus) {
      pending = PDKey(app, kFirstMenu, kLastMenu);
      ShowPrompt(app);  // in place of the menus' own lines
      continue;
    }
    if (key == ExtKey(kF1) || key == "?") {
      // The help has covered the screen when it returns true, so the main screen is drawn first
      // and the list block over it.
      if (ExtHelp(app, "PL")) {
        ShowMain(app);
        DrawScreen(app, list);
      }
      continue;
    }
    if (esc || key == ExtKey(kAltX)) {
      if (ExitWanted(app)) return 0;
      ShowPrompt(app);
      continue;
    }
    if (key == ExtKey(kAltA)) {
      NewSearchPath(app);
      if (Count(app) <= 0) ExitProg(app, true);
      // The search may have changed the number of packets, so the old position could lie past the
      // end; the cursor starts again at entry 1.
      list = ScrollList{Count(app), ps::ListRows(app.scr.lines), 1, 1};
      DrawScreen(app, list);
      continue;
    }
    LoTone(app);
  }
}

}  // namespace vx2
