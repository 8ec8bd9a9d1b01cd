// The summary box above an item's text: the plain box (number, type label,
// sender and destination from the item header) and the header box (the
// header lines of posts, e-mail, sub-board traffic and short messages).
#include <algorithm>
#include <string>
#include <vector>

#include "items/helpers.h"
#include "items/item_types.h"
#include "itemview/header_panel.h"
#include "itemview/text_viewer_parts.h"
#include "ui/app.h"

namespace vx2::text_viewer {
namespace {

// The box is drawn in heart codes: 7 for the frame, 4 for the captions
// and values.
const std::string kFrameColour =
    "\x03"
    "7";
// The literal is split because a hex escape takes in every hex digit after it: "\x034" would be
// one escape, not code 3 followed by the digit 4.
const std::string kTextColour =
    "\x03"
    "4";
// Row puts a blank on each side of both cells, so 6 + 2 and 66 + 2 give the 8 and 68 line
// characters in Rule. Change these widths and Rule's numbers together, or the bars no longer meet
// the tees. With its three frame characters a row is 79 columns wide.
constexpr size_t kCaptionWidth = 6;
constexpr size_t kValueWidth = 66;
constexpr char kDoubleBar = static_cast<char>(186);
constexpr char kSingleBar = static_cast<char>(179);

std::string Rule(char left, char tee, char right) {
  const char line = static_cast<char>(205);
  return kFrameColour + left + std::string(8, line) + tee +
         std::string(68, line) + right;
}

// Cuts as well as fills: a value of 70 characters loses its last 4. The width counts bytes, so
// heart codes inside a value would use up width without showing and pull the right bar inwards.
std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string Row(const std::string& caption, const std::string& value) {
  return kFrameColour + kDoubleBar + " " + kTextColour +
         Pad(caption, kCaptionWidth) + " " + kFrameColour + kSingleBar + " " +
         kTextColour + Pad(value, kValueWidth) + " " + kFrameColour +
         kDoubleBar;
}

std::string LeftTrim(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first);
}

// Leading blanks and control characters removed.
std::string Printable(const std::string& s) {
  std::string out;
  for (char c : s) {
    // Through the cast, bytes from 128 up count as printable even where char is signed and they
    // would compare as negative.
    if (static_cast<uint8_t>(c) >= 32) out.push_back(c);
  }
  return LeftTrim(out);
}

bool InRange(uint32_t v, uint32_t lo, uint32_t hi) {
  return v >= lo && v <= hi;
}

bool IsPostLike(uint32_t main_type) {
  return main_type == 3 || main_type == 5 || main_type == 26;
}

std::string ItemRow(const App& app, int32_t item, bool with_method) {
  const CurrentItem& cur = app.item;
  std::string text = std::to_string(item) + " of " +
                     std::to_string(app.pkt.item_count) + " [Type " +
                     std::to_string(cur.main_type) + "/" +
                     std::to_string(cur.minor_type);
  // Gives "12 of 340 [Type 2/0]", or "12 of 340 [Type 2/0, Method 5]" when a method is asked for
  // and is not 0.
  if (with_method && cur.method != 0) {
    text += ", Method " + std::to_string(cur.method);
  }
  return text + "]";
}

// User 5 at node 12 gives "#5 @12"; user 0 gives "@12" alone.
std::string UserAt(uint32_t user, uint32_t node) {
  return (user != 0 ? "#" + std::to_string(user) + " " : "") + "@" +
         std::to_string(node);
}

// The destination as the item header gives it.
std::string PlainTo(App& app) {
  const CurrentItem& cur = app.item;
  if (cur.dest_count > 1) return std::to_string(cur.dest_count) + " Nodes";
  // A single listed destination takes the place of the header's node and is shown without a user
  // number. The header's user and node are used when no destination is listed.
  const uint32_t node = cur.dest_count == 1 ? cur.dests[0] : cur.header.to_node;
  std::string text = cur.dest_count == 1 ? "@" + std::to_string(node)
                                         : UserAt(cur.header.to_user, node);
  return text + NodeNamePart(app, node);
}

std::string PlainFrom(App& app) {
  const CurrentItem& cur = app.item;
  return UserAt(cur.header.from_user, cur.header.from_node) +
         NodeNamePart(app, cur.header.from_node);
}

void Close(std::vector<std::string>& box) {
  box.push_back(Rule(static_cast<char>(200), static_cast<char>(207),
                     static_cast<char>(188)));
  box.emplace_back();
}

std::vector<std::string> PlainBox(App& app, const BoxInput& in) {
  std::vector<std::string> box;
  box.push_back(Rule(static_cast<char>(201), static_cast<char>(209),
                     static_cast<char>(187)));
  box.push_back(Row("Item #", ItemRow(app, in.item, true)));
  box.push_back(Row("Name", in.label));
  box.push_back(Row("From", PlainFrom(app)));
  box.push_back(Row("To", PlainTo(app)));
  Close(box);
  return box;
}

// Needs in.lines set. The texts d, t and s are settled first, because whether d and t are empty
// decides which rows appear below.
std::vector<std::string> HeaderBox(App& app, const BoxInput& in) {
  const CurrentItem& cur = app.item;
  const HeaderLines& h = *in.lines;
  const uint32_t type = cur.main_type;
  const std::string& net = app.pkt.net_name;
  const std::string net_part = net.empty() ? "" : " " + net;
  const uint32_t to_node = cur.to_node;
  // A sender node of 0 is shown as the packet's host node.
  const uint32_t from_node =
      cur.from_node == 0 ? app.pkt.host_node : cur.from_node;
  const bool fido = !in.fido.empty();

  // The destination, the subtype and the sender as the rows show them.
  std::string d;
  // The leading blank joins this to the sender text in the single SSM row: "From 1@5" and " To
  // 2@7".
  if (type == 15) {
    d = " To " + (cur.to_user != 0 ? std::to_string(cur.to_user) : "") + "@" +
        std::to_string(to_node);
  } else if (type == 2) {
    d = "#" + std::to_string(cur.to_user) + " @" + std::to_string(to_node) +
        net_part;
  } else if (type == 18 || type == 19) {
    d = UserAt(cur.to_user, to_node) + net_part;
  } else if (type == 7) {
    d = h.recipient;
  }
  if (!d.empty() && cur.dest_count <= 1 && type != 15) {
    d += NodeNamePart(app, to_node);
  }
  // Posts get here with d still empty, as no branch above fills it for them.
  if (d.empty() && cur.dest_count > 1) {
    d = std::to_string(cur.dest_count) + " Nodes";
  }
  // Set last, so the address replaces any destination built above and no node name is added to it.
  if (fido) d = "To " + in.fido;

  std::string t = h.subtype;
  // Subtype 5 becomes the net name and " SubType 5". With no net name a leading blank remains,
  // which LeftTrim takes off in the Post row. Types 18 and 19 word their subtype in their own row
  // further down.
  if (!InRange(type, 16, 19) && !t.empty()) t = net + " SubType " + t;

  std::string s;
  if (type == 15) {
    s = "From " + (net.empty() ? "" : net + " ") +
        std::to_string(cur.from_user) + "@" + std::to_string(from_node);
  } else {
    s = h.sender;
    if (!s.empty() && s.find("``") == std::string::npos) {
      const std::string name = NodeNamePart(app, from_node);
      // With start position 0, rfind can match only at the front, so this tests how the name
      // begins.
      const bool found = name.rfind(" [", 0) == 0;
      // A sender line that names its own route keeps it alone.
      if (!(found && std::count(s.begin(), s.end(), '@') >= 2)) s += name;
    }
  }

  std::vector<std::string> box;
  box.push_back(Rule(static_cast<char>(201), static_cast<char>(209),
                     static_cast<char>(187)));
  box.push_back(Row("Item #", ItemRow(app, in.item, false)));
  if (type == 15) {
    box.push_back(Row("SSM", s + d));
    Close(box);
    return box;
  }
  if (cur.qor_netup) {
    box.push_back(Row("QORnet", QORname(cur.qor_kind, cur.qor_number)));
  } else {
    // Type 3 with subtype 5 gets a Post row. Type 7 gets a To row, its subtype being the
    // recipient. Type 2 has no subtype, so it falls to the branch that needs only d.
    if (!t.empty() && !InRange(type, 16, 19)) {
      if (IsPostLike(type)) {
        box.push_back(Row("Post", NoColor(LeftTrim(t))));
      } else {
        box.push_back(Row("To", NoColor(d)));
      }
      if (fido) box.push_back(Row("FIDO", NoColor(d)));
    } else if (!d.empty()) {
      box.push_back(Row(fido ? "FIDO" : "To", NoColor(d)));
    }
    if (type == 18 || type == 19) {
      const std::string sub =
          h.subtype.empty() && h.title_read
              ? h.title
              : (net.empty() ? "" : net + " ") + "SubType " + h.subtype;
      box.push_back(Row(type == 18 ? "Add" : "Drop", Printable(sub)));
      // A request shows its sender line from the first '@' on: "SYSOP #1 @12" gives "@12". A
      // response has no sender line, so its node number is used instead.
      const size_t at = s.find('@');
      const std::string system =
          h.response ? "@" + std::to_string(from_node)
                     : (at == std::string::npos ? "" : s.substr(at));
      box.push_back(Row("System", NoColor(system)));
    } else {
      box.push_back(Row("Title", NoColor(h.title)));
      box.push_back(Row("Author", NoColor(s)));
    }
    if (!h.response) box.push_back(Row("Date", NoColor(h.date)));
  }
  // Posts need this row even when d is filled, since their Post row shows the subtype and not the
  // destination.
  if (d.empty() || IsPostLike(type)) box.push_back(Row("To", PlainTo(app)));
  Close(box);
  return box;
}

}  // namespace

// in.item supplies just the number shown, while the other values come from app.item, so both must
// stand for the same item.
std::vector<std::string> SummaryBox(App& app, const BoxInput& in) {
  return in.header_box ? HeaderBox(app, in) : PlainBox(app, in);
}

}  // namespace vx2::text_viewer
