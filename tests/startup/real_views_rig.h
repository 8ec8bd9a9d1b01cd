// The browser with the program's own resource file, header panel and node
// list on a packet of every kind of item that has a view of its own, for
// the tests of what the views paint on every screen height.
#ifndef VX2_TESTS_STARTUP_REAL_VIEWS_RIG_H_
#define VX2_TESTS_STARTUP_REAL_VIEWS_RIG_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/ext_records.h"
#include "fixtures/fixtures.h"
#include "fixtures/qor_record.h"
#include "fixtures/subs_lines.h"
#include "itemview/header_panel.h"
#include "netdata/node_database.h"
#include "startup/browser_harness.h"
#include "ui/resource_file.h"
#include "ui/screens.h"

namespace vx2::test {

// The items, in packet order.
enum RealItem {
  kMailItem = 1,      // a post to three nodes, one of them unknown
  kPostItem,          // a post of the sub GENERAL
  kLinkerItem,        // a linker record
  kFileLinkItem,      // a file-link record (method 555)
  kFileRequestItem,   // a file-transfer record of kind 4 (method 601)
  kFileTransferItem,  // a file-transfer record of kind 1 (method 602)
  kSubAddItem,        // a sub-board add request (type 16): no text shown
  kQorItem,           // a QOR NetUp item: its box in the header panel
  kRealItemCount = kQorItem,
};

inline constexpr uint16_t kFarNode = 65533;  // the longest node numbers
inline constexpr uint16_t kUnknownNode = 65000;

// Each text field filled to its width, every number at its widest.
inline fixture::Packet RealViewsPacket() {
  fixture::Packet p;
  fixture::Item mail;
  mail.main_type = 3;
  mail.from_user = 32767;
  mail.to_user = 32767;
  mail.from_node = kFarNode;
  mail.To({1, kFarNode, kUnknownNode});
  mail.minor_type = 65535;
  mail.text = std::string("Title\0From\r\nDate\r\nBody\r\n", 24);
  p.Add(mail);

  fixture::Item post;
  post.main_type = 26;
  post.from_node = kFarNode;
  post.text = std::string("GENERAL\0Title\0From\r\nDate\r\nBody\r\n", 33);
  p.Add(post);

  fixture::Item linker;
  linker.main_type = 10;
  fixture::LinkerRecord lr;
  lr.first = std::string(15, 'F');
  lr.file_name = "FILENAME.EXT";
  lr.description = std::string(58, 'D');
  lr.part = 32767;
  lr.parts = 32767;
  const fixture::Bytes lb = lr.Encode();
  linker.text = std::string(lb.begin(), lb.end()) + "Text\r\n";
  p.Add(linker);

  fixture::Item flink;
  flink.main_type = 15;
  flink.method = 555;
  fixture::FileLinkRecord fl;
  fl.first_node = kFarNode;
  fl.second_node = kFarNode;
  fl.part = 32767;
  fl.parts = 32767;
  fl.first_network = std::string(15, 'N');
  fl.second_network = std::string(15, 'M');
  const fixture::Bytes fb = fl.Encode();
  flink.text = std::string(fb.begin(), fb.end());
  p.Add(flink);

  for (const uint16_t kind : {4, 1}) {
    fixture::Item ft;
    ft.main_type = 15;
    ft.method = kind == 4 ? 601 : 602;
    fixture::FileTransferRecord r;
    r.file_name = "FILENAME.EXT";
    r.file_size = 4000000000u;
    r.description = std::string(58, 'D');
    r.value = 0xFFFFFFFF;
    r.kind = kind;
    r.kind_second = 65535;
    r.part = 65535;
    r.parts = 65535;
    r.path = std::string(59, 'P');
    r.dest_system = std::string(15, 'S');
    r.dest_node = kFarNode;
    r.dest_user = 65535;
    r.origin_system = std::string(15, 'O');
    r.origin_node = kFarNode;
    r.origin_user = 65535;
    r.further = 65535;
    r.dir_name = "(FDL)";
    const fixture::Bytes tb = r.Encode();
    ft.text = std::string(tb.begin(), tb.end());
    p.Add(ft);
  }

  fixture::Item add;
  add.main_type = 16;
  add.minor_type = 65535;
  add.text = "GENERAL text";
  p.Add(add);

  fixture::Item qor;
  qor.main_type = 27;
  qor.minor_type = 65535;
  fixture::QorRecord record;
  record.kind = 2;
  record.kind_number = 255;
  qor.text = fixture::ToString(record.Encode()) + "more";
  p.Add(qor);
  return p;
}

class RealViewsRig : public BrowserRig {
 public:
  explicit RealViewsRig(int lines) {
    t.app.gui.installed = {std::string(VX2_BINARY_DIR) + "/VEXA2GUI.BIN"};
    LoadATable(t.app);
    t.app.set.use_pull_down = false;
    t.app.set.max_rez_gui = true;
    t.app.set.scr_max_rez = true;
    t.app.set.vid_default = lines;
    ops.show_item = ShowItem;
    fixture::NodeRecord one, far;
    one.node = 1;
    one.name = std::string(40, 'A');
    one.phone = "206-555-1212";
    one.group = 255;
    one.speed = 65535;
    one.flags = 0xFFFF;
    one.next_hop = kFarNode;
    one.hops = 9999;
    far = one;
    far.node = kFarNode;
    far.next_hop = 1;
    fixture::WriteFile(t.dir.File("BBSDATA.NET"),
                       fixture::NodeList({one, far}));
    t.app.host.data_dir = t.dir.path() + "/";
    t.dir.Write("REGIONS.DAT", std::string(48, 'R') + "\r\n206\r\n");
    t.dir.Write("SUBS.A", fixture::SubsLine("GENERAL", kFarNode, "GRTAN",
                                            std::string(67, 'X')) +
                              "\r\n");
    after_load = [this, lines](App& app) {
      ASSERT_TRUE(ReadNet(app, t.dir.path() + "/"));
      // As the packet selection leaves it: the browser screen, whole.
      SetMode(app, lines);
      app.scr.main_on_display = false;
      ShowMain(app);
      ShowGUI(app, 6, 1, "itemheader" + app.scr.suffix);
    };
    WritePacket(RealViewsPacket());
  }
  // Keys for the browser, as BrowserRig's queue.
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) queued.push_back(key);
  }
  // Goes to an item with the step keys (Up is the next item).
  void ToItem(int item) {
    for (int i = 1; i < item; ++i) Ext(bk::kUp);
  }
};

}  // namespace vx2::test

#endif  // VX2_TESTS_STARTUP_REAL_VIEWS_RIG_H_
