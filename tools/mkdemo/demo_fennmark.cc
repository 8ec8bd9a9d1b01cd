// Fennmark traffic at Lantern Hollow BBS (node 7 there): network updates
// from the coordinator, QOR NetUp items, file links and file transfers.
#include <string>

#include "fixtures/ext_records.h"
#include "fixtures/qor_record.h"
#include "mkdemo/demo_items.h"
#include "mkdemo/demo_nodes.h"
#include "mkdemo/demo_packets.h"

namespace vx2::demo {
namespace {

using fixture::Item;
using fixture::Packet;
using fixture::QorRecord;
using namespace fenn;

// A Who pairs a node with a user number. Personal mail in this traffic names user 1, while network
// maintenance and transfers go to user 0, so the two constants share a node but are not
// interchangeable.
constexpr Who kAda = {kHost, 1};
constexpr Who kHostBbs = {kHost, 0};
constexpr Who kNc = {kCentral, 0};

// Fills four fields of a record and leaves the rest at their defaults. The encoded bytes are meant
// to stand in front of an item's text, so callers pass them through RecordAndText.
fixture::Bytes Qor(uint16_t kind, uint8_t number, uint8_t mask,
                   const char* code) {
  QorRecord record;
  record.kind = kind;
  record.kind_number = number;
  record.mask = mask;
  record.code = code;
  return record.Encode();
}

// Network maintenance from the coordinator.
Packet NetEditPacket(DemoClock& clock) {
  Packet p;
  // Each pair gives the item's minor type and its text. The numbers run from 0 to 15 and then jump
  // to 99 and 411, so the minor type has to be stored with the text and cannot be taken from the
  // array index.
  const std::pair<uint16_t, const char*> edits[] = {
      {0, "Partial BBSLIST update: 3 nodes changed their phone numbers."},
      {1, "BBSLIST change request from @28: new speed 28800."},
      {2, "Partial CONNECT update: @60 now polls @1 nightly."},
      {3, "CONNECT change request from @120."},
      {4, "Registration record update for @7."},
      {5,
       "Install notice: Marsh Light BBS installed the new network "
       "software."},
      {6, "Request for your registration record."},
      {7, "Registration record to the author."},
      {8, "Analysis request: route timing for @333."},
      {9, "Analysis response: @333 is 3 hops away, 2 minutes."},
      {10, "Auto-feedback: all links nominal."},
      {11, "Error report: @77 sent a packet with a bad header."},
      {12, "Request for version and install information."},
      {13, "Aliases request."},
      {14, "Aliases request from NETWORKS.DAT."},
      {15, "Aliases response: 4 aliases known."},
      {99, "An edit of a kind this version does not know."},
      {411, "BBS directory entry for Lantern Hollow BBS."},
  };
  // Ages step down by two hours per edit, so the eighteen entries run from 70 to 36 hours ago.
  // That keeps the whole batch older than the updates below, which start at 30; about three more
  // entries fit before the two ranges meet.
  int hours = 70;
  for (const auto& [minor, text] : edits) {
    p.Add(MakeItem(8, minor, kNc, kHostBbs, clock.HoursAgo(hours),
                   Lines({text})));
    hours -= 2;
  }
  // Node list updates (method 1: the coordinator's own storage).
  const char* const files[] = {
      "Mail to all sysops", "BBSLIST.NET",     "CONNECT.NET",     "SUBS.LST",
      "BRIQNEWS.NET",       "FBACKHDR.NET",    "Extra news text", "CATEG.NET",
      "NETWORKS.LST",       "File from the NC"};
  // The loop deliberately runs one past the ten names: minors 0 to 9 index the array, and minor 10
  // takes the fallback text without touching it. Adding a name means moving both this bound and
  // the comparison below. Ages fall from 30 to 20 hours.
  for (uint16_t minor = 0; minor <= 10; ++minor) {
    const std::string what = minor < 10 ? files[minor] : "an unknown file";
    p.Add(MakeItem(1, minor, kNc, kHostBbs, clock.HoursAgo(30 - minor),
                   Lines({"Update of " + what + " from Fennmark Central."}),
                   1));
  }
  // Node list pieces: full and partial, by group.
  const std::pair<uint16_t, uint16_t> lists[] = {
      {0, 1}, {5, 261}, {259, 259}, {515, 259}, {256, 1}};
  // The group sits in the low byte of the minor type, which is why the text uses the remainder by
  // 256: 5 gives group 5, 259 and 515 both give group 3, and 256 gives group 0. Each pair yields
  // two items, main types 11 and 12, with the same minor type, method and age.
  for (const auto& [minor, method] : lists) {
    p.Add(MakeItem(
        11, minor, kNc, kHostBbs, clock.HoursAgo(16),
        Lines({"BBSLIST piece for group " + std::to_string(minor % 256)}),
        method));
    p.Add(MakeItem(
        12, minor, kNc, kHostBbs, clock.HoursAgo(16),
        Lines({"CONNECT piece for group " + std::to_string(minor % 256)}),
        method));
  }
  p.Add(MakeItem(14, 0, kNc, kHostBbs, clock.HoursAgo(15),
                 Lines({"Verified group coordinator mail."}), 256));
  // The same packing by low byte applies here: 260 is 256 + 4 and the method 516 is 2 * 256 + 4,
  // so both agree with the group 4 named in the text. Change the three together.
  p.Add(MakeItem(14, 260, kNc, kHostBbs, clock.HoursAgo(15),
                 Lines({"Group 4 information: two new nodes."}), 516));
  return p;
}

// Inbound from the coordinator: QOR NetUp items, file links, transfers.
Packet InboundPacket(DemoClock& clock) {
  Packet p;
  // The encoded record leads and the readable lines follow it directly. The minor type belongs to
  // the item, while the kind and its number travel inside the record, so the two are set
  // separately.
  p.Add(MakeItem(27, 169, kNc, kHostBbs, clock.HoursAgo(14),
                 RecordAndText(Qor(5, 0, 0x5A, "00FENN42"),
                               Lines({"PEAT       1 G     Peat cutting and "
                                      "bog lore",
                                      "HERONS    19 GR    Bird watching "
                                      "on the fen"}))));
  p.Add(MakeItem(27, 169, kNc, kHostBbs, clock.HoursAgo(13),
                 RecordAndText(Qor(10, 1, 0x33, "000LOOP1"),
                               Lines({"Loop test 88, sent 21:04."}))));
  p.Add(MakeItem(27, 12345, {kMarshLight, 0}, kHostBbs, clock.HoursAgo(12),
                 RecordAndText(Qor(3, 0, 0x21, "00MARSH7"),
                               Lines({"CONNECT.NET from a sister net."}))));
  {
    // One code byte damaged on the way: not a NetUp item any more.
    fixture::Bytes bad = Qor(1, 0, 0x44, "00QOR905");
    // The flip happens after encoding, so just one bit differs and the record keeps its length.
    // XOR with 1 is certain to change the byte, whatever value it held.
    bad[6] ^= 0x01;
    p.Add(MakeItem(27, 905, {kReedbank, 0}, kHostBbs, clock.HoursAgo(12),
                   RecordAndText(bad, Lines({"BBSLIST.NET, damaged."}))));
  }
  {
    // The link's node numbers belong to two different networks, so the second is a plain 1 and not
    // one of this network's node constants.
    fixture::FileLinkRecord link;
    link.first_node = kCentral;
    link.second_node = 1;
    link.first_network = "Fennmark";
    link.second_network = "BRIQnet";
    link.part = 1;
    link.parts = 2;
    p.Add(MakeItem(
        15, 0, kNc, kHostBbs, clock.HoursAgo(11),
        RecordAndText(link.Encode(), Lines({"File link between Fennmark and "
                                            "BRIQnet, part 1."})),
        555));
  }
  // This item has the same main and minor type as the link above but carries text alone, with no
  // record in front. Only the method, 556 against 555, tells them apart from outside.
  p.Add(MakeItem(15, 0, kNc, kHostBbs, clock.HoursAgo(11),
                 Lines({"Add-A-FLINK: BRIQnet @1 added."}), 556));
  {
    // One record is reused for three items. Encoding turns its current fields into bytes for the
    // item, so later assignments affect only the items that follow.
    fixture::FileTransferRecord ft;
    ft.file_name = "FENNMAP.ZIP";
    ft.file_size = 48213;
    ft.description = "Hand-drawn map of the Fennmark node area";
    ft.value = 0x0000BEEF;
    ft.kind = 1;
    ft.kind_second = 0;
    ft.part = 1;
    ft.parts = 2;
    ft.path = "C:\\BBS\\FILES\\MAPS\\";
    ft.dest_system = "Lantern Hollow";
    ft.dest_node = kHost;
    ft.dest_user = 1;
    ft.origin_system = "Fennmark Central";
    ft.origin_node = kCentral;
    ft.origin_user = 1;
    ft.further = 3;
    ft.dir_name = "(FDL)";
    p.Add(MakeItem(15, 0, kNc, kHostBbs, clock.HoursAgo(10),
                   RecordAndText(ft.Encode(), ""), 601));
    // Only the kind and description change here; the file, path and both endpoints carry over from
    // the previous item, so the two describe the same file.
    ft.kind = 2;
    ft.description = "Add FENNMAP.ZIP to the maps directory";
    p.Add(MakeItem(15, 0, kNc, kHostBbs, clock.HoursAgo(10),
                   RecordAndText(ft.Encode(), ""), 600));
    // The third item overwrites the fields one by one, but part and parts are not reassigned and
    // stay at 1 and 2. A new field set for the first item would leak into this one too unless it
    // is reset here.
    ft.file_name = "PEATLORE.TXT";
    ft.file_size = 0;
    ft.description = "";
    ft.value = 255;
    ft.kind = 4;
    ft.kind_second = 1;
    ft.path = "C:\\BBS\\FILES\\";
    ft.dest_system = "Reedbank Online";
    ft.dest_node = kReedbank;
    ft.dest_user = 0;
    ft.origin_system = "Heron's Watch";
    ft.origin_node = kHeronsWatch;
    ft.origin_user = 4;
    ft.further = 0;
    ft.dir_name = "Reedbank Online";
    p.Add(MakeItem(
        15, 0, {kHeronsWatch, 4}, kHostBbs, clock.HoursAgo(9),
        RecordAndText(ft.Encode(), Lines({"Could someone send me the peat "
                                          "lore file?"})),
        602));
  }
  {
    // One stamp serves both the item header and the mail text, so the two dates agree.
    const uint32_t t = clock.HoursAgo(8);
    p.Add(MakeItem(
        2, 0, {kHeronsWatch, 4}, kAda, t,
        MailText("Bitterns!", "Moss Fairweather #4 @19", t,
                 Lines({"Ada - we heard a bittern booming at dawn. First "
                        "time in six years!",
                        Heart(5) + "BOOOM." + Heart(0) +
                            " Like someone "
                            "blowing over a "
                            "bottle.",
                        "Come out to the hide this weekend if you can."}))));
  }
  return p;
}

// Outbound to the coordinator.
Packet OutboundPacket(DemoClock& clock, const std::vector<uint16_t>& nodes) {
  Packet p;
  {
    const uint32_t t = clock.HoursAgo(7);
    // Takes up to 200 of the lowest node numbers, leaving out the sender's own node. The extra
    // node is appended after that cap, so the list can reach 201 entries; its place at the end
    // does not matter because MakeListItem sorts again.
    std::vector<uint16_t> list = EveryNth(nodes, 200, 1, kHost);
    list.push_back(kGone);
    p.Add(MakeListItem(
        3, 77, kAda, list, t,
        MailText("Hello from the hollow", "Ada Renn #1 @7", t,
                 Lines({"Lantern Hollow has joined Fennmark. Hello, fen "
                        "folk!",
                        "Our networked subs are open to everyone; type N at "
                        "the main menu."}))));
  }
  // Sender and receiver swap places compared with the inbound items: the host is the origin and
  // the coordinator the destination.
  p.Add(MakeItem(27, 976, kHostBbs, {kCentral, 0}, clock.HoursAgo(6),
                 RecordAndText(Qor(11, 7, 0x6B, "00TIMES7"),
                               Lines({"Time stamps pong."}))));
  {
    const uint32_t t = clock.HoursAgo(5);
    p.Add(MakeItem(2, 0, kAda, {kHeronsWatch, 4}, t,
                   MailText("Re: Bitterns!", "Ada Renn #1 @7", t,
                            Lines({"Save me a spot in the hide! I'll bring a "
                                   "thermos."}))));
  }
  return p;
}

// A packet with a numbered extension: posts by name.
Packet NumberedPacket(DemoClock& clock) {
  Packet p;
  {
    // The target of a post is named in the text, not in the item's minor type, which stays 0. The
    // same stamp goes into header and text.
    const uint32_t t = clock.HoursAgo(45);
    p.Add(MakeItem(
        26, 0, {kMudlark, 2}, kHostBbs, t,
        PostByNameText("PEAT", "All", "Found a bog oak", "Tam Ridley #2 @333",
                       t,
                       Lines({"Pulled a piece of bog oak out of the drain "
                              "this morning.",
                              "Black as coal and probably four thousand "
                              "years old."}))));
  }
  {
    const uint32_t t = clock.HoursAgo(44);
    p.Add(MakeItem(26, 0, {kWillowFen, 1}, kHostBbs, t,
                   PostByNameText("HERONS", "Moss Fairweather", "Re: Bitterns!",
                                  "Ellie Sands #1 @60", t,
                                  Lines({"Jealous! We only get coots."}))));
  }
  return p;
}

}  // namespace

// Each builder returns a complete packet, and its bytes are stored under the file name given
// beside it. The node list matters only to the outbound packet, which addresses many nodes at
// once.
std::vector<DemoPacket> FennmarkPackets(DemoClock& clock,
                                        const std::vector<uint16_t>& nodes) {
  std::vector<DemoPacket> out;
  out.push_back({"NETEDIT.DAT", NetEditPacket(clock).bytes()});
  out.push_back({"P4.NET", InboundPacket(clock).bytes()});
  out.push_back({"FENN1.OUT", OutboundPacket(clock, nodes).bytes()});
  out.push_back({"P5.017", NumberedPacket(clock).bytes()});
  return out;
}

}  // namespace vx2::demo
