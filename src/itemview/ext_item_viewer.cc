/*
 * Decodes the record at the start of an item's text by byte offset, paints its fields into one of
 * three panels and answers the keys pressed over it. ShowData loads the index and the item, reads
 * the record from the packet file and hands it to the painter for its kind; ShowExtItem calls it
 * on entry and again after help or the text viewer has covered the panel. The painters also read
 * app.item, so the item must be loaded first. After the text viewer the packet file is closed and
 * reopened, and app.pkt.packet_fn takes the new number.
 */
#include "itemview/ext_item_viewer.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "items/helpers.h"
#include "items/index_record.h"
#include "items/item_access.h"
#include "itemview/text_viewer.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

// Where the panels sit. Rows are those of 25 lines; the linker and
// file-link rows move with MidRow, the file-transfer rows by 8 on 43 lines
// and 11 on 50 (its panel is one row taller).
constexpr int kPanelRow = 6;
constexpr int kLinkerRow = 11, kLinkerCol = 17;
constexpr int kFileLinkRow = 12, kFileLinkCol = 36;
constexpr int kTransferRow = 9, kTransferCol = 17;
constexpr int kTransferCaptionCol = 6;
constexpr int kTransferCaptionFrom = 2;  // the captions: columns 2..16
constexpr int kValueColour = 15, kCaptionColour = 14, kBlue = 1;

// Record checks no range, so no offset read may pass these sizes: the last file-link field ends at
// 28 + 16 = 44, the last transfer field at 192 + 16 = 208.
constexpr int kLinkerSize = 97;
constexpr int kFileLinkSize = 44;
constexpr int kTransferSize = 208;
constexpr uint32_t kFileRequest = 4;

int TransferRow(const App& app, int row25) {
  return row25 + (app.scr.lines == 43 ? 8 : app.scr.lines == 50 ? 11 : 0);
}

// A record as read from the text start; fields at their byte offsets.
struct Record {
  std::vector<uint8_t> bytes;
  // Low byte first: the bytes 34 12 give 0x1234.
  uint32_t Word(size_t at) const {
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8);
  }
  // Narrowed to 16 bits before it widens, so FF FF gives -1 and not 65535.
  int32_t SignedWord(size_t at) const {
    return static_cast<int16_t>(static_cast<uint16_t>(Word(at)));
  }
  uint32_t Long(size_t at) const { return Word(at) | Word(at + 2) << 16; }
  std::string Text(size_t at, size_t width) const {
    return CFix(std::string(bytes.begin() + at, bytes.begin() + at + width));
  }
};

// A kind other than "LR" and "FL" counts as a file transfer here, in BlockName and in ShowData,
// while KeyHelp and ShowExtItem test for "FT" itself.
int RecordSize(const std::string& kind) {
  if (kind == "LR") return kLinkerSize;
  if (kind == "FL") return kFileLinkSize;
  return kTransferSize;
}

std::string BlockName(const App& app, const std::string& kind) {
  const char* name = kind == "LR"   ? "linkerdata"
                     : kind == "FL" ? "flinkdata"
                                    : "ftsdata";
  return name + app.scr.suffix;
}

// The cast to uint8_t is needed because toupper is undefined for the negative values that
// characters above 127 have where char is signed.
std::string Upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<uint8_t>(c)));
  return s;
}

// Writes the text without blank fill, so the screen block must be drawn afresh before the values.
void Value(App& app, int row, int col, const std::string& text) {
  PrintAt(app, row, col, kValueColour, kBlue, text);
}

void ShowLinker(App& app, const Record& r) {
  const int row = MidRow(app.scr, kLinkerRow);
  Value(app, row, kLinkerCol, r.Text(0, 16));
  Value(app, row + 1, kLinkerCol, r.Text(16, 13));
  Value(app, row + 2, kLinkerCol, r.Text(29, 59).substr(0, 58));
  Value(app, row + 3, kLinkerCol,
        std::to_string(r.SignedWord(88)) + " of " +
            std::to_string(r.SignedWord(90)));
}

void ShowFileLink(App& app, const Record& r) {
  const int row = MidRow(app.scr, kFileLinkRow);
  const std::string first_net = r.Text(12, 16);
  // The names are compared in upper case, so a difference in case alone still means the same
  // network.
  const std::string second_net = r.Text(28, 16);
  // A link from this packet's own network names the item's to node.
  const uint32_t first = Upper(first_net) == Upper(app.pkt.net_name)
                             ? app.item.to_node
                             : r.Word(2);
  Value(app, row, kFileLinkCol, "@" + std::to_string(first) + " " + first_net);
  Value(app, row + 1, kFileLinkCol,
        "@" + std::to_string(r.Word(0)) + " " + second_net);
  Value(app, row + 2, kFileLinkCol,
        std::to_string(r.Word(4)) + " of " + std::to_string(r.Word(6)));
}

std::string Hex8(uint32_t value) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08X", value);
  return buf;
}

void ShowTransfer(App& app, const Record& r) {
  const int row = TransferRow(app, kTransferRow);
  const uint32_t kind = r.Word(80);
  const bool request = kind == kFileRequest;
  const std::string dest_system = r.Text(148, 16);
  const std::string dir_field = r.Text(192, 16);
  // Entry k lands on screen row `row` + k, so the order of the pushes is the layout. A value that
  // does not apply is pushed as an empty string, since leaving it out would move all later rows
  // up.
  std::vector<std::string> rows;
  rows.push_back(std::to_string(kind));
  rows.push_back(std::to_string(r.Word(82)));
  rows.push_back(r.Text(0, 13));
  const uint32_t size = r.Long(13);
  rows.push_back(
      request ? "" : std::to_string(size) + " Byte" + (size == 1 ? "" : "s"));
  rows.push_back(request ? "File Request" : r.Text(17, 59));
  const int dests = app.item.dest_count;
  // Without a destination list the node comes from the record; with several, just their count is
  // shown, as in "3 " + network + " Nodes".
  if (dests <= 0) {
    rows.push_back("#" + std::to_string(r.Word(166)) + " @" +
                   std::to_string(r.Word(164)) + " " + dest_system);
  } else if (dests == 1) {
    rows.push_back("#" + std::to_string(r.Word(166)) + " @" +
                   std::to_string(app.item.to_node) + " " + dest_system);
  } else {
    rows.push_back(std::to_string(dests) + " " + dest_system + " Nodes");
  }
  rows.push_back("#" + std::to_string(r.Word(186)) + " @" +
                 std::to_string(r.Word(184)) + " " + r.Text(168, 16));
  // Taken before the path is pushed: seven rows stand ahead of it, so on 25 lines it is 9 + 7 =
  // 16.
  const int path_row = row + static_cast<int>(rows.size());
  rows.push_back(r.Text(88, 60).substr(0, 58));
  // A file request has no size, part number or value: those rows stay
  // empty under blank captions, and every other value keeps its caption.
  rows.push_back(request ? ""
                         : "#" + std::to_string(r.Word(84)) + " of " +
                               std::to_string(r.Word(86)));
  rows.push_back(request ? "" : Hex8(r.Long(76)));
  rows.push_back(dir_field);
  rows.push_back(std::to_string(r.Word(188)));
  for (size_t k = 0; k < rows.size(); ++k) {
    const int at = row + static_cast<int>(k);
    if (request && rows[k].empty()) {
      PrintAt(app, at, kTransferCaptionFrom, kValueColour, kBlue,
              std::string(kTransferCol - kTransferCaptionFrom, ' '));
    }
    Value(app, at, kTransferCol, rows[k]);
  }
  // Written after the loop, which could otherwise blank this caption.
  PrintAt(app, path_row, kTransferCaptionCol, kCaptionColour, kBlue,
          std::string(dir_field == "(FDL)" ? "Dir" : "Sys") + " Name");
}

// The panel of the record, or the text viewer when the text is too short
// for it. False when reading failed or the viewer asked for a reload.
bool ShowData(App& app, const std::string& kind, int32_t& item) {
  IndexRecord index;
  if (ReadIndex(app, item, &index) != err::kNone || !GetItem(app, item)) {
    return false;
  }
  const int size = RecordSize(kind);
  if (app.item.text_length >= size) {
    OpenFile* f = FFile(app, app.pkt.packet_fn);
    Record r;
    r.bytes.resize(static_cast<size_t>(size));
    size_t got = 0;
    // The text follows a 24-byte header and two bytes for each destination: an item at 1000 with
    // three destinations has its text at 1030. The sum is made in 64 bits so that it cannot
    // overflow.
    const int64_t text_start =
        int64_t{index.position} + 24 + 2 * int64_t{app.item.dest_count};
    if (f == nullptr ||
        f->Get(text_start, r.bytes.data(), r.bytes.size(), &got) !=
            err::kNone ||
        got != r.bytes.size()) {
      // A short read fails as well, so the painters never see a partly filled record.
      return false;
    }
    // The block goes first, as it would cover values already painted.
    ShowGUI(app, kPanelRow, 1, BlockName(app, kind));
    if (kind == "LR") {
      ShowLinker(app, r);
    } else if (kind == "FL") {
      ShowFileLink(app, r);
    } else {
      ShowTransfer(app, r);
    }
    return true;
  }
  int32_t shown = item;
  if (ShowText(app, shown) == 0) return false;
  app.scr.main_on_display = false;
  ShowMain(app);
  FClose(app, app.pkt.packet_fn);
  // A failed open leaves 0 in packet_fn, and the return value tells the caller so.
  app.pkt.packet_fn = FOpen(app, "B", app.pkt.dir + app.pkt.file, 0, false);
  return app.pkt.packet_fn != 0;
}

void KeyHelp(App& app, const std::string& kind) {
  // The blank after \xFE also ends the hex escape; a hex digit there would be read as part of it.
  const std::string help = "Press ENTER to view text \xFE ESC to exit";
  if (kind == "FT" && app.scr.lines == 25) {
    Message(app, 2, help);
  } else {
    Message(app, 2, "");
    Message(app, 1, help);
  }
}

void Repaint(App& app) {
  app.scr.main_on_display = false;
  ShowMain(app);
}

void DrawItemHeader(App& app) {
  ShowGUI(app, kPanelRow, 1, "itemheader" + app.scr.suffix);
}

}  // namespace

bool ShowExtItem(App& app, const std::string& kind, int32_t& item) {
  if (item == 0) item = 1;
  // Set before the key loop, because a later difference between app.pkt.current and `item` is how
  // a move inside the text viewer is noticed.
  app.pkt.current = item;
  if (!ShowData(app, kind, item)) return false;
  KeyHelp(app, kind);
  // F1 arrives as two characters, a zero and 59. The zero is added by count because a string made
  // from a plain literal would end at it.
  const std::string kF1 = std::string(1, '\0') + static_cast<char>(59);
  for (;;) {
    const std::string key = GetKey(app);
    if (key == "\r") {
      int32_t shown = item;
      if (ShowText(app, shown) == 0) return false;
      Repaint(app);
      FClose(app, app.pkt.packet_fn);
      app.pkt.packet_fn = FOpen(app, "B", app.pkt.dir + app.pkt.file, 0, false);
      if (app.pkt.packet_fn == 0) return false;
      // Opened on item 5 and left on item 7, the viewer makes `item` 7 for the caller, and the old
      // record's panel is not painted again.
      if (app.pkt.current != item) {
        item = app.pkt.current;
        DrawItemHeader(app);
        return true;
      }
      if (!ShowData(app, kind, item)) return false;
      KeyHelp(app, kind);
    } else if (key == "\x1b") {
      // The transfer values reach row 20 on 25 lines, below the header panel's last value on row
      // 17, so the header block alone is not relied on to cover them.
      if (kind == "FT") Repaint(app);
      DrawItemHeader(app);
      return true;
    } else if (key == "?" || key == kF1) {
      if (ExtHelp(app, kind)) {
        Repaint(app);
        if (!ShowData(app, kind, item)) return false;
        KeyHelp(app, kind);
      }
    } else {
      LoTone(app);
    }
  }
}

}  // namespace vx2
