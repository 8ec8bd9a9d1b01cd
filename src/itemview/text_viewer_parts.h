// The pieces of the item text viewer: what the start of an item's text
// holds (the header lines), the summary box above the text, the body lines
// and the viewer's keys.
#ifndef VX2_ITEMVIEW_TEXT_VIEWER_PARTS_H_
#define VX2_ITEMVIEW_TEXT_VIEWER_PARTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx2 {

struct App;

namespace text_viewer {

// How many bytes of the text the header lines are looked for in.
inline constexpr size_t kHeaderBufferSize = 1024;
// Bytes of extended data before the text of some kinds of item.
inline constexpr int32_t kLinkerDataSize = 97;     // main type 10
inline constexpr int32_t kFileLinkDataSize = 44;   // 15, methods 3, 555
inline constexpr int32_t kTransferDataSize = 208;  // 15, methods 600..603
inline constexpr int32_t kQorRecordSize = 20;      // QOR NetUp items
// A sub-board add or drop item of at most this many text bytes is the
// answer of the hosting system.
inline constexpr int32_t kResponseMaxLength = 9;

// Whether items of a main type (with method 0) start their text with
// header lines: 2, 3, 5, 7, 18, 19 and 26.
bool HasHeaderLines(uint32_t main_type);

// What the start of an item's text holds.
struct HeaderLines {
  std::string recipient;  // main types 7 and 26
  std::string title;
  bool title_read = false;
  std::string sender;
  std::string date;
  std::string subtype;  // as the summary box uses it
  // Where the body starts, counted from the text start.
  int64_t body_offset = 0;
  // An answer to an add or drop request: no body, one message instead.
  bool response = false;
  int response_code = 0;
};

// Takes the header lines of an item apart. `buffer` is the start of the
// text (at most kHeaderBufferSize bytes); `stored_subtype` is the subtype
// the item access decoded. A field without its zero byte or line end stays
// empty and the body then starts where that field would have.
HeaderLines ParseHeaderLines(uint32_t main_type, uint32_t minor_type,
                             int32_t text_length, std::string buffer,
                             const std::string& stored_subtype);

// The response message of an add (18) or drop (19) response.
std::string ResponseMessage(uint32_t main_type, int code);

// What the summary box is made from, besides the current item record.
struct BoxInput {
  int32_t item = 0;
  std::string label;  // the type label, for the plain box
  bool header_box = false;
  const HeaderLines* lines = nullptr;  // header box only
  std::string fido;  // the "FidoAddr:" address found in the body
};

// The lines of the summary box in heart codes, without line ends: the
// frame, one row per entry, the bottom and an empty line.
std::vector<std::string> SummaryBox(App& app, const BoxInput& in);

// The body lines: each ends at CR LF, LF or CR, and never runs past the
// end of the text. The next CR and the next LF are each found with one
// memchr and kept until the lines pass them, so a text is searched once
// for each, whichever line ends it uses.
class BodyLines {
 public:
  explicit BodyLines(std::string_view body) : body_(body) {}
  bool Next(std::string_view& line);
  bool AtEnd() const { return pos_ >= body_.size(); }

 private:
  static constexpr size_t kUnknown = SIZE_MAX;
  // Where the next c at or after the current line lies (the end of the
  // body when there is none), from `cached` while that is still ahead.
  size_t NextOf(char c, size_t& cached);

  std::string_view body_;
  size_t pos_ = 0;
  size_t next_cr_ = kUnknown;
  size_t next_lf_ = kUnknown;
};

// Counts the body lines and finds the "FidoAddr:" address of an optional
// line (empty when there is none).
int64_t CountBodyLines(std::string_view body, std::string* fido);

enum class LineKind { kShown, kHidden, kMusic };

// Makes a body line ready for printing: optional lines kept or hidden by
// OPT_LINES and OPT_VAL, centred lines, the code 1 and the blanks before
// the line end removed. The line is given without its line end. `line`
// is the line to print: a part of `raw` when nothing is added to it (no
// copy for most lines), else `*buffer`.
LineKind PrepareLine(const App& app, std::string_view raw, std::string* buffer,
                     std::string_view* line);

// Where the viewer waits for keys.
enum class Where { kPanel, kFullScreen, kEnd };

// What a key makes the viewer do.
struct KeyResult {
  enum Kind {
    kWait,     // keep waiting for keys here
    kGoOn,     // the next page
    kLeave,    // leave the viewer
    kRestart,  // show `item` from the top
  };
  Kind kind = kWait;
  int32_t item = 0;
};

// Acts on one key of the viewer's key table on the item shown.
KeyResult ViewerKey(App& app, const std::string& key, int32_t item,
                    Where where);

}  // namespace text_viewer
}  // namespace vx2

#endif  // VX2_ITEMVIEW_TEXT_VIEWER_PARTS_H_
