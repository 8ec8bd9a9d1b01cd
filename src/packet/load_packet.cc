#include "packet/load_packet.h"

#include <string>

#include "items/file_access.h"
#include "packet/find_packs.h"
#include "packet/packet_messages.h"
#include "packet/scan.h"
#include "packet/select_packet.h"
#include "startup/app.h"
#include "ui/exit.h"
#include "ui/resource_file.h"
#include "ui/screen_state.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

// The packet's line of the header panel (the block "itemheader" at row 6):
// row 7 on 25 lines, moved down with the middle of the screen.
constexpr int kPanelRow = 6;
constexpr int kPanelCol = 1;
constexpr int kPacketRow = 7;
constexpr int kNetNameCol = 18;
constexpr size_t kNetNameWidth = 16;
constexpr int kFileCol = 37;
constexpr size_t kFileWidth = 12;
constexpr int kSizeCol = 52;
constexpr int kValueFore = 14;
constexpr int kValueBack = 1;

std::string Fit(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

void ShowPacketLine(App& app, int index) {
  const PacketEntry& e = app.lists.packs[static_cast<size_t>(index)];
  ShowGUI(app, kPanelRow, kPanelCol, "itemheader" + app.scr.suffix);
  const int row = MidRow(app.scr, kPacketRow);
  PrintAt(app, row, kNetNameCol, kValueFore, kValueBack,
          Fit(app.pkt.net_name, kNetNameWidth));
  PrintAt(app, row, kFileCol, kValueFore, kValueBack,
          Fit(app.pkt.file, kFileWidth));
  PrintAt(app, row, kSizeCol, kValueFore, kValueBack,
          SizePicture(e.size) + " Bytes");
}

}  // namespace

int LoadPacket(App& app) {
  const int index = SelectPacket(app);
  if (index == 0) ExitProg(app, true);
  app.lists.selected = index;
  const PacketEntry& e = app.lists.packs[static_cast<size_t>(index)];

  const std::string dir = PacketDir(app, index);
  const std::string full = dir + e.file;
  if (app.sys.fs.Resolve(full).empty()) {
    PacketError(app, e.file + " no longer exists!");
    return 0;
  }

  OpenPacket& pkt = app.pkt;
  pkt.net_name = PacketNetName(app, index);
  pkt.dir = dir;
  pkt.file = e.file;
  // A packet of no network (the alternate path) is written to as this
  // system's own node number.
  pkt.host_node = e.net > 0 ? app.lists.nets[e.net].node : app.host.sys_num;

  Message(app, 1, "Please stand by...");
  Message(app, 2, AttemptingToOpen(pkt.net_name, pkt.file));
  const int16_t test = FOpen(app, "I", full);
  if (test == 0) return 0;  // FOpen has said why
  FClose(app, test);

  ShowPacketLine(app, index);
  if (!Scan(app, dir, e.file)) {
    PacketError(app, "Unable to validate " +
                         (pkt.net_name.empty() ? "" : pkt.net_name + " ") +
                         pkt.file + "!");
    return 0;
  }
  return index;
}

}  // namespace vx2
