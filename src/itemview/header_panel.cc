/*
 * Loads one item and paints its decoded header field by field, reading the values from app.item
 * once GetItem has filled it. Nearly all text goes through Put, which pads to the field's width,
 * so values of the item shown before do not linger. ShowItem also writes the item's age back to
 * its index record when the cached one differs. The order matters: the label is made before the
 * other header values are painted, and the QOR box is drawn over the finished fields.
 */
#include "itemview/header_panel.h"

#include <string_view>

#include "items/helpers.h"
#include "items/item_access.h"
#include "items/item_types.h"
#include "itemview/header_panel_layout.h"
#include "netdata/node_database.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/status_display.h"

namespace vx2 {
namespace {

namespace hp = header_panel;

constexpr int kBack = 1;  // the panel's blue background
constexpr int kCyan = 11;
constexpr int kYellow = 14;
constexpr int kWhite = 15;
constexpr char kMark = static_cast<char>(254);
// Ages above this are cached as kAgeTooOld.
constexpr int32_t kMaxCachedAge = 999;

// The text cut or blank-filled to the field's width, so that a shorter
// value erases the one before.
void Put(App& app, const hp::Field& f, int fore, std::string_view text) {
  std::string cell(text.substr(0, static_cast<size_t>(f.width)));
  cell.resize(static_cast<size_t>(f.width), ' ');
  PrintAt(app, MidRow(app.scr, f.row), f.col, fore, kBack, cell);
}

std::string Plural(int64_t n, const std::string& word) {
  return Format(std::to_string(n)) + " " + word + (n == 1 ? "" : "s");
}

// "#,###,###,###": the number grouped, right-aligned in 13 columns.
std::string PacketSize(int64_t size) {
  std::string text = Format(std::to_string(size));
  // A size of 1,234 has 5 characters and gets 8 blanks in front; with " Bytes" the text is 19
  // columns, the full width of the field.
  if (text.size() < hp::kPacketSizeDigits) {
    text.insert(0, hp::kPacketSizeDigits - text.size(), ' ');
  }
  return text + " Bytes";
}

// An index outside the packet list, negative ones included, gives a size of 0.
int32_t PacketSizeOf(const App& app) {
  const auto& packs = app.lists.packs;
  const int at = app.lists.selected;
  return at >= 0 && static_cast<size_t>(at) < packs.size()
             ? packs[static_cast<size_t>(at)].size
             : 0;
}

// "n of count": the numbers in light cyan, the words in yellow.
void PutItemNumber(App& app, int32_t n) {
  const hp::Field& f = hp::kItemNumber;
  // Blanks the whole field first, because the three pieces cover just their own length. "5 of 120"
  // then puts its pieces at columns 18, 19 and 23.
  Put(app, f, kCyan, "");
  const std::string pieces[] = {std::to_string(n), " of ",
                                std::to_string(app.pkt.item_count)};
  const int colours[] = {kCyan, kYellow, kCyan};
  int col = f.col;
  for (int i = 0; i < 3; ++i) {
    const int room = f.col + f.width - col;
    if (room <= 0) break;
    const std::string text = pieces[i].substr(0, static_cast<size_t>(room));
    PrintAt(app, MidRow(app.scr, f.row), col, colours[i], kBack, text);
    col += static_cast<int>(text.size());
  }
}

// Keeps the age cache of the item's index record up to date.
void RefreshAgeCache(App& app, int32_t n, int32_t age) {
  CurrentItem& cur = app.item;
  // An age of 999 is stored as it is, 1000 becomes kAgeTooOld.
  const uint16_t cached =
      age <= kMaxCachedAge ? static_cast<uint16_t>(age) : kAgeTooOld;
  // An unchanged age ends here, so showing an item again costs no write.
  if (cur.index.age == cached) return;
  // The change is made in a copy, so that after a failed write the item in memory still holds the
  // old record.
  IndexRecord record = cur.index;
  record.age = cached;
  if (const int e = WriteIndex(app, n, record); e != err::kNone) {
    ErrLog(app, e, "ShowItem");
    return;
  }
  cur.index = record;
  // The encoded bytes must follow the record, or the two forms of the index would differ.
  record.Encode(cur.index_bytes.data());
}

std::string Sender(App& app, bool names) {
  const CurrentItem& cur = app.item;
  std::string text;
  // User 0 is left out: user 1 at node 2 shows as "#1 @2", user 0 as "@2".
  if (cur.from_user != 0) text = "#" + std::to_string(cur.from_user) + " ";
  text += "@" + std::to_string(cur.from_node);
  if (names) text += NodeNamePart(app, cur.from_node);
  return text;
}

std::string Destination(App& app, bool names) {
  const CurrentItem& cur = app.item;
  if (cur.dest_count > 1) {
    return std::to_string(cur.dest_count) + " Nodes [ALT+L to list]";
  }
  std::string text;
  uint32_t node = 0;
  // A single listed destination replaces the header's node, and no user number is shown with it.
  if (cur.dest_count == 1) {
    node = cur.dests[0];
  } else {
    if (cur.to_user != 0) text = "#" + std::to_string(cur.to_user) + " ";
    node = cur.to_node;
  }
  text += "@" + std::to_string(node);
  if (names) text += NodeNamePart(app, node);
  return text;
}

void ShowQorBox(App& app) {
  const CurrentItem& cur = app.item;
  ShowGUI(app, MidRow(app.scr, hp::kQorRow), hp::kQorCol, "qornetup");
  Put(app, hp::kQorKind, kWhite,
      std::to_string(cur.qor_kind) + "." + std::to_string(cur.qor_number));
  Put(app, hp::kQorName, kWhite, QORname(cur.qor_kind, cur.qor_number));
}

}  // namespace

std::string NodeNamePart(App& app, uint32_t node) {
  if (app.start.lomem || !app.nodes.Loaded()) return "";
  const int at = FindNode(app, node);
  // FindNode's 0 means no match, so entry 0 of the list is never used for a name.
  if (at == 0) return " <<< nonexistent >>>";
  const auto& name = app.nodes.entries[static_cast<size_t>(at)].name;
  return " [" + CFix(std::string_view(name.data(), name.size())) + "]";
}

void ShowItem(App& app, int32_t item, bool names) {
  if (!GetItem(app, item)) return;
  const int32_t n = item == 0 ? 1 : item;
  CurrentItem& cur = app.item;

  const int32_t age = FindAge(app, cur.header.stamp);
  // Only the cached age is capped; the panel shows the full number of hours.
  RefreshAgeCache(app, n, age);

  // The label first: it may show a net feedback e-mail as the host's own.
  const bool blanked = cur.main_type == kBlankedType;
  const std::string label =
      blanked ? std::string() : ItemName(app, n, cur.main_type, cur.minor_type);
  // ItemName is not called for a blanked item, so the flag is cleared here to keep the QOR box off
  // the screen.
  if (blanked) cur.qor_netup = false;
  const bool deleted = cur.index.Deleted();
  const uint8_t flags = cur.index.flags;

  std::string net = app.pkt.net_name.substr(0, 16);
  Put(app, hp::kNetwork, kYellow, net);
  Put(app, hp::kPacketFile, kYellow, app.pkt.file);
  Put(app, hp::kPacketSize, kYellow, PacketSize(PacketSizeOf(app)));

  PutItemNumber(app, n);
  // The cast avoids integer division: item 5 of 20 gives 0.25, where integers would give 0. An
  // empty packet gives 0 without dividing.
  const double position =
      app.pkt.item_count > 0 ? static_cast<double>(n) / app.pkt.item_count : 0;
  ShowPct(app, MidRow(app.scr, hp::kPositionRow), hp::kPositionCol, position);

  // A deleted item that still has its type shows the numbers in cyan; the "Deleted" text needs the
  // blanked type too.
  Put(app, hp::kTypes, deleted ? kCyan : kWhite,
      deleted && blanked ? std::string("<<< Deleted >>>")
                         : std::to_string(cur.main_type) + "/" +
                               std::to_string(cur.minor_type));
  // An unset flag gives a blank, which wipes the mark of the item before.
  const auto mark = [](bool on) { return std::string(1, on ? kMark : ' '); };
  Put(app, hp::kTaggedMark, kCyan, mark(flags & kFlagTagged));
  Put(app, hp::kDeletedMark, kCyan, mark(deleted));
  Put(app, hp::kHitMark, kCyan, mark(flags & kFlagHit));

  Put(app, hp::kLabel, kWhite, label);
  Put(app, hp::kAge, kWhite, Plural(age, "Hour"));
  Put(app, hp::kSize, kWhite, Plural(cur.text_length, "Byte"));
  Put(app, hp::kMethod, kWhite,
      blanked ? std::string() : std::to_string(cur.method));
  Put(app, hp::kSender, kWhite, blanked ? std::string() : Sender(app, names));
  Put(app, hp::kDestination, kWhite,
      blanked ? std::string() : Destination(app, names));

  // Must follow the fields above: the box starts at row 13, column 45, inside fields that run from
  // column 18 to 71, and their blank fill would erase it.
  if (cur.qor_netup) ShowQorBox(app);
  ShowStat(app);
}

}  // namespace vx2
