/*
 * Takes the operator from the packet list to an open, scanned packet. LoadPacket gets an index
 * from SelectPacket, checks that the file exists and opens, fills app.pkt, draws the header panel
 * and hands over to Scan. The order matters: the panel reads its names from app.pkt, and the scan
 * takes its host node from there for the items it blanks.
 */
#include "packetview/load_packet.h"

#include <string>

#include "files/file_access.h"
#include "itemview/header_panel_layout.h"
#include "packet/find_packs.h"
#include "packet/packet_messages.h"
#include "packet/scan.h"
#include "packetview/select_packet.h"
#include "ui/app.h"
#include "ui/exit.h"
#include "ui/main_screen_layout.h"
#include "ui/resource_file.h"
#include "ui/screen_state.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

namespace hp = header_panel;

constexpr int kValueFore = 14;  // yellow on blue
constexpr int kValueBack = 1;

// Pads or cuts to the width, so a shorter value wipes out what a longer one left in the field.
std::string Fit(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

void ShowPacketLine(App& app, int index) {
  const PacketEntry& e = app.lists.packs[static_cast<size_t>(index)];
  ShowGUI(app, main_screen::kPanelRow, 1, "itemheader" + app.scr.suffix);
  const auto print = [&](const hp::Field& f, const std::string& text) {
    PrintAt(app, MidRow(app.scr, f.row), f.col, kValueFore, kValueBack,
            Fit(text, static_cast<size_t>(f.width)));
  };
  print(hp::kNetwork, app.pkt.net_name);
  print(hp::kPacketFile, app.pkt.file);
  print(hp::kPacketSize, SizePicture(e.size) + " Bytes");
}

}  // namespace

int LoadPacket(App& app) {
  const int index = SelectPacket(app);
  if (index == 0) ExitProg(app, true);
  app.lists.selected = index;
  const PacketEntry& e = app.lists.packs[static_cast<size_t>(index)];

  const std::string dir = PacketDir(app, index);
  const std::string full = dir + e.file;
  // The list may be older than the directory, so the file is looked up again before app.pkt is
  // touched.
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
  // A trial open for input only; the handle is closed at once because Scan opens the packet by
  // name itself.
  const int16_t test = FOpen(app, "I", full);
  if (test == 0) return 0;  // FOpen has said why
  FClose(app, test);

  // Drawn before the scan, so the panel already names the packet while its items are being tested.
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
