/*
 * Builds the text label of an item from its main type, minor type, subtype and method, and tests
 * whether an item of main type 27 holds a valid QOR NetUp record. ItemName reads the item and
 * hands it to CurrentItemName, which clears the NetUp flag, lets Label choose the text and trims
 * it. Label takes the subtype, nodes and method from the shared current item record, so that
 * record must hold the item before it runs. For type 27 the test reads the packet file itself and
 * overwrites the index and header in that record.
 */
#include "items/item_types.h"

#include <array>
#include <string_view>

#include "files/file_access.h"
#include "items/helpers.h"
#include "items/item_access.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"

namespace vx2 {
namespace {

// Brings its own brackets, so callers append it as it is; the table lookups pass the bare words
// because they bracket the result themselves.
constexpr char kUnrecognizedMinor[] = "[Unrecognized Minor Type]";

std::string Bracket(const std::string& text) { return "[" + text + "]"; }

// A label from a table indexed by the minor type, with the unrecognized
// text beyond it.
template <size_t N>
std::string FromTable(const std::array<const char*, N>& table, uint32_t minor,
                      const std::string& otherwise) {
  // The minor type is unsigned, so the upper bound is the whole range check.
  return minor < N ? std::string(table[minor]) : otherwise;
}

// The files of main type 1, by minor type.
constexpr std::array<const char*, 10> kUpdateFiles = {"Mail To All Sysops",
                                                      "BBSLIST.NET",
                                                      "CONNECT.NET",
                                                      "SUBS.LST",
                                                      "BRIQNEWS.NET",
                                                      "FBACKHDR.NET",
                                                      "Extra BRIQNEWS.NET Text",
                                                      "CATEG.NET",
                                                      "NETWORKS.LST",
                                                      "File From NC"};

// The edit kinds of main type 8, by minor type.
constexpr std::array<const char*, 16> kNetEdits = {
    "Partial BBSLIST Update",
    "BBSLIST Change Request",
    "Partial CONNECT Update",
    "CONNECT Change Request",
    "Registration Record Update",
    "Install Notice To Author",
    "Request For Registration Record",
    "Registration Record To Author",
    "Analysis Request",
    "Analysis Response",
    "Auto-FeedBack",
    "Error Report",
    "Request For Ver./Install Info",
    "ALIASES.NET REQUEST",  // the upper-case form of "Aliases.NET Request"
    "Aliases Request (NETWORKS.DAT)",
    "Aliases Response"};

// The kind names of the Ping and Pong records, kind numbers 1..10.
constexpr std::array<const char*, 10> kPingKinds = {
    "Loop Test", "Processor Version", "Contacts",    "Networks",
    "Pending",   "Callout",           "Time Stamps", "Control Number",
    "DEAD.NET",  "BBSDATA.NET"};

// The suffix of the e-mails, main types 2 and 7.
std::string EmailSuffix(uint32_t minor, uint32_t from_node) {
  // Minor type 0 from a node other than 0 is ordinary mail with no suffix; the blank this leaves
  // after "Email" is trimmed in CurrentItemName.
  switch (minor) {
    case 0:
      return from_node == 0 ? Bracket("Net FeedBack") : std::string();
    case 1:
      return Bracket("From NetPurge");
    case 2:
      return Bracket("From AutoSend");
    case 3:
      return Bracket("From Dead-Fix");
    case 10:
      return Bracket("From NetEdit");
    default:
      return kUnrecognizedMinor;
  }
}

// The group suffix of main types 11 and 12.
std::string GroupSuffix(uint32_t minor) {
  // The low byte is the group number and the part above it selects the form: 261 = 256 + 5 gives
  // "[Partial GC5 -> NC]", and 517 = 512 + 5 gives "[Partial (Group 5) NC -> Net]".
  const std::string g = std::to_string(minor % 256);
  if (minor <= 255) {
    const std::string group = minor % 256 != 0 ? "(Group " + g + ")" : "";
    return Bracket("Full " + group + "NC -> Net");
  }
  // The partial ranges start at 257 and 513, so 256 and 512, whose group number would be 0, fall
  // through to the unrecognized text.
  if (minor >= 257 && minor <= 511) return Bracket("Partial GC" + g + " -> NC");
  if (minor >= 513 && minor <= 767) {
    return Bracket("Partial (Group " + g + ") NC -> Net");
  }
  return kUnrecognizedMinor;
}

// The short messages, main type 15.
std::string ShortMessage(uint32_t minor, uint32_t method) {
  // The method counts for minor type 0 alone; 99 has its own name, and other minor types are
  // unrecognized whatever their method.
  if (minor == 99) return "SSM [LinkUp]";
  if (minor != 0) return std::string("SSM ") + kUnrecognizedMinor;
  switch (method) {
    case 0:
      return "SSM";
    case 2:
      return "NetSend Update From NC";
    case 511:
      return "TNC Update";
    case 512:
      return "Linker";
    case 555:
      return "FLINK Item";
    case 556:
      return "Add-A-FLINK";
    case 600:
      return "FDL Add/Drop";
    case 601:
      return "FTS NetFile";
    case 602:
      return "FTS NetFile Request";
    case 3:
    case 603:
      return "FDL NetPing";
    default:
      return "SSM [Unrecognized Method]";
  }
}

// The external kinds, main type 27.
std::string ExternalKind(uint32_t minor, bool qor_netup) {
  switch (minor) {
    case 169:
      return Bracket("QOR NetUp (Fennmark)");
    case 398:
      return Bracket("Wexley NetFile");
    case 500:
      return Bracket("AutoSend Registration Ping");
    case 501:
      return Bracket("AutoSend Registration Pong");
    case 905:
      return Bracket("QOR NetUp (Quillway)");
    case 976:
      return Bracket("QOR NetUp (Dorrimesh)");
    case 2121:
      return Bracket("Vostpost");
    default:
      // The result of the record check matters for unlisted minor types alone; the cases above
      // choose their names by the number.
      return qor_netup ? Bracket("QOR NetUp (Unknown Net!)")
                       : kUnrecognizedMinor;
  }
}

std::string Label(App& app, int32_t item, uint32_t main_type, uint32_t minor) {
  CurrentItem& cur = app.item;
  const std::string sub = Bracket("SubType " + cur.subtype);
  const std::string m = std::to_string(minor);
  switch (main_type) {
    case 1:
      return "Update " +
             Bracket(FromTable(kUpdateFiles, minor, "Unrecognized Minor Type"));
    case 2:
    case 7: {
      const std::string label = (main_type == 2 ? "Email " : "Email By Name ") +
                                EmailSuffix(minor, cur.from_node);
      // Done after the label is built, because EmailSuffix recognizes feedback by a from node of 0
      // and would miss it once the host node is stored.
      if (minor == 0 && cur.from_node == 0) {
        // Net feedback comes from and goes to this system.
        cur.from_node = app.pkt.host_node;
        cur.to_node = app.pkt.host_node;
        cur.from_user = 0;
      }
      return label;
    }
    case 3:
      return "Post " + sub;
    case 4:
      return "File Transfer";
    case 5:
      return "Pre-Post " + sub;
    case 6:
      return "External " + Bracket("Old");
    case 8:
      // Tested before the lookup, since the table ends at minor type 15 and 411 would come out as
      // unrecognized.
      if (minor == 411) return "BBS_DIR Item";
      return "NetEdit " +
             Bracket(FromTable(kNetEdits, minor, "Unrecognized Minor Type"));
    case 9:
      return minor == 0 ? "SUBS.LST" : "SUBS." + m;
    case 10:
      switch (minor) {
        case 0:
          return "Linker " + Bracket("SSM");
        case 512:
          return "Linker " + Bracket("Packet Transfer");
        case 513:
          return "Linker " + Bracket("Registration Ping");
        case 514:
          return "Linker " + Bracket("Registration Pong");
        default:
          // Leaves a trailing blank that CurrentItemName removes.
          return "Linker ";
      }
    case 11:
      return "BBSLIST." + m + " " + GroupSuffix(minor);
    case 12:
      return "CONNECT." + m + " " + GroupSuffix(minor);
    case 14: {
      const std::string g = std::to_string(minor % 256);
      return "Group Info " + (minor == 0 ? Bracket("Verified GC" + g + " Mail")
                                         : Bracket("Group " + g));
    }
    case 15:
      return ShortMessage(minor, cur.method);
    case 16:
      return "Sub Add Request " + sub;
    case 17:
      return "Sub Drop Request " + sub;
    case 18:
      return "Sub Add Response " + sub;
    case 19:
      return "Sub Drop Response " + sub;
    case 20:
      return minor == 0   ? "Subs Info Ping"
             : minor == 1 ? "Subs Info Pong"
                          : std::string("Subs Info ") + kUnrecognizedMinor;
    case 26:
      return "Post By Name " + sub;
    case 27: {
      // This reads the index and header from the file again and replaces those in the current
      // item. It returns its answer without setting the flag, so the flag is stored here.
      const bool qor = IsQORNetUp(app, item);
      app.item.qor_netup = qor;
      return "New External " + ExternalKind(minor, qor);
    }
    case 28:
      return "Networked Game";
    case kBlankedType:
      return "<<< Deleted >>>";
    default:
      return "Unrecognized Main Type";
  }
}

// Reads n bytes at a position of the packet file; a short read fails.
int ReadPacket(App& app, int64_t position, void* buf, size_t n) {
  // The file is looked up by its number for each read; when it is not open, the caller gets an
  // error that QuietReadError accepts without logging.
  OpenFile* file = FFile(app, app.pkt.packet_fn);
  if (file == nullptr) return err::kBadFileNameOrNumber;
  size_t got = 0;
  const int e = file->Get(position, buf, n, &got);
  if (e != err::kNone) return e;
  // Get can succeed with fewer bytes than asked for, so the count is checked too; otherwise the
  // caller would decode bytes that were not filled.
  return got < n ? err::kInputPastEnd : err::kNone;
}

// Read errors that only mean "not readable now"; others are reported.
bool QuietReadError(int e) {
  return e == err::kBadFileMode || e == err::kFileAlreadyOpen ||
         e == err::kBadRecordNumber || e == err::kPermissionDenied ||
         e == err::kBadFileNameOrNumber || e == err::kInputPastEnd;
}

// Returns false in every case, so that IsQORNetUp can end with it: an item that can't be read is
// not a NetUp item.
bool ReadFailed(App& app, int e) {
  if (!QuietReadError(e)) ErrLog(app, e, "IsQORNetUp");
  return false;
}

// The 20-byte QOR NetUp record at the start of the text. The one place
// that knows its layout.
struct QorRecord {
  // Includes the four unused bytes at the end, so a text of 16 to 19 bytes is refused although the
  // fields would fit.
  static constexpr int kSize = 20;
  uint16_t kind = 0;              // offset 0: 1..11
  uint8_t number = 0;             // offset 2: a count or sub-kind
  uint8_t mask = 0;               // offset 3
  std::array<uint8_t, 8> code{};  // offset 4: each byte XOR mask
  uint32_t check = 0;             // offset 12
  // offset 16: 4 bytes not used

  static QorRecord Decode(const uint8_t* b) {
    QorRecord r;
    r.kind = GetU16(b + 0);
    r.number = b[2];
    r.mask = b[3];
    // The code is kept as stored, still masked; PlainCode undoes the mask when the check needs it.
    for (size_t i = 0; i < r.code.size(); ++i) r.code[i] = b[4 + i];
    r.check = GetU32(b + 12);
    return r;
  }
  // The XOR is undone by applying the same mask again: a stored 0x6B with mask 0x2A gives 0x41,
  // the letter A.
  std::string PlainCode() const {
    std::string out;
    for (uint8_t c : code) out.push_back(static_cast<char>(c ^ mask));
    return out;
  }
};

}  // namespace

std::string ItemName(App& app, int32_t item, uint32_t main_type,
                     uint32_t minor_type) {
  // Item numbers run from 1 to item_count; the range is tested first, so GetItem is not called for
  // a number outside it.
  if (item < 1 || item > app.pkt.item_count || !GetItem(app, item)) {
    return kUnreadableLabel;
  }
  return CurrentItemName(app, item, main_type, minor_type);
}

std::string CurrentItemName(App& app, int32_t item, uint32_t main_type,
                            uint32_t minor_type) {
  // Cleared before Label runs, so that a flag left by an earlier item does not stay set for a main
  // type other than 27.
  app.item.qor_netup = false;
  std::string label = Label(app, item, main_type, minor_type);
  // "Email " has its last non-blank at index 4, so everything from index 5 is erased. A label of
  // blanks alone gives npos and becomes empty.
  const size_t last = label.find_last_not_of(' ');
  label.erase(last == std::string::npos ? 0 : last + 1);
  return label;
}

// Goes from the cheap tests to the costly ones: index record, header fields, then the 20 bytes of
// text, their check code, and last the rules of each kind. A failure at any stage answers false.
bool IsQORNetUp(App& app, int32_t item) {
  if (item == 0) item = 1;
  CurrentItem& cur = app.item;
  IndexRecord index;
  if (const int e = ReadIndex(app, item, &index); e != err::kNone) {
    return ReadFailed(app, e);
  }
  // Stored before the item is judged, so the current item record changes even when the answer is
  // false; callers must not expect their earlier index and header to survive.
  cur.index = index;
  index.Encode(cur.index_bytes.data());
  if (const int e =
          ReadPacket(app, index.position, cur.header_bytes.data(), kHeaderSize);
      e != err::kNone) {
    return ReadFailed(app, e);
  }
  const ItemHeader header = ItemHeader::Decode(cur.header_bytes.data());
  cur.header = header;
  // Passing these tests ensures that the text can hold a whole record and that the list length is
  // usable in the position below; a negative count would move the position backwards.
  if (header.main_type != 27 || header.text_length < QorRecord::kSize ||
      header.method != 0 || header.dest_count < 0) {
    return false;
  }
  uint8_t bytes[QorRecord::kSize];
  // The text follows the header and the destination list of two bytes per entry, so three
  // destinations put it 6 bytes past the header. The sum is made in 64 bits so that it can't
  // overflow 32.
  const int64_t text = static_cast<int64_t>(index.position) + kHeaderSize +
                       2 * static_cast<int64_t>(header.dest_count);
  if (const int e = ReadPacket(app, text, bytes, sizeof bytes);
      e != err::kNone) {
    return ReadFailed(app, e);
  }
  const QorRecord r = QorRecord::Decode(bytes);
  // Kept before the checks below, so kind and number may be set for a record that is then refused;
  // the return value tells whether they count.
  cur.qor_kind = r.kind;
  cur.qor_number = r.number;
  if (r.kind < 1 || r.kind > 11) return false;
  // A 32-bit number converts to double without rounding, so comparing for equality is exact here.
  if (B36code(r.PlainCode()) != static_cast<double>(r.check)) return false;
  switch (r.kind) {
    case 1:
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
      // These kinds stand for one fixed name in QORname, which ignores the number, so a number
      // other than 0 marks the record as invalid.
      return r.number == 0;
    case 10:
      // The number picks one of the ten names in kPingKinds. A Ping must come from node 1, while a
      // Pong must go to it.
      return r.number >= 1 && r.number <= 10 && header.from_node == 1;
    case 11:
      return r.number >= 1 && r.number <= 10 && header.to_node == 1;
    default:
      // Any number is accepted here, because QORname uses it as the file's extension.
      return true;  // kinds 2, 4 and 5
  }
}

std::string QORname(uint32_t kind, uint16_t number) {
  const std::string c = std::to_string(number);
  switch (kind) {
    case 1:
      return "BBSLIST.NET";
    case 2:
      return "BBSLIST." + c;
    case 3:
      return "CONNECT.NET";
    case 4:
      return "CONNECT." + c;
    case 5:
      // Number 0 stands for the whole list, and another number becomes the extension: 3 gives
      // "SUBS.3".
      return number == 0 ? "SUBS.LST" : "SUBS." + c;
    case 6:
      return "FBACKHDR.NET";
    case 7:
      return "NETNEWS.MSG";
    case 8:
      return "CATEG.NET";
    case 9:
      return "Mail To All Sysops";
    case 10:
    case 11: {
      // Numbers start at 1 and the table at 0, so 1 gives "Loop Test". Callers may pass a number
      // that IsQORNetUp did not check, and 0 must be caught before the unsigned subtraction wraps.
      const std::string kind_name = number >= 1 && number <= kPingKinds.size()
                                        ? kPingKinds[number - 1u]
                                        : "Unrecognized Type";
      return (kind == 10 ? "Ping " : "Pong ") + Bracket(kind_name);
    }
    default:
      return "";
  }
}

}  // namespace vx2
