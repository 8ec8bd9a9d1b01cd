// ShowText: where an item's text lies, the no-text and error panels, the
// reading of the text and the printing page by page.
#include "itemview/text_viewer.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_access.h"
#include "items/item_access.h"
#include "items/item_types.h"
#include "itemview/ansi_print.h"
#include "itemview/text_status_line.h"
#include "itemview/text_viewer_layout.h"
#include "itemview/text_viewer_parts.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/keyboard.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace tv = text_viewer;
namespace vs = text_viewer_screen;

constexpr int kPauseSeconds = 15;
constexpr int kLineInputBuffer = 8192;
// How often the keyboard is looked at between lines.
constexpr int64_t kPollIntervalMs = 10;
// Lines printed between two looks at the clock: whether the keyboard is to
// be polled, whether the status line is due (one reading for both).
constexpr int kLinesPerLook = 8;
const std::string kLineEnd = "\r\n";

// kResized: the window lost the rows of the text mode under the page.
enum class Outcome { kLeave, kRestart, kFailed, kResized };

struct ViewResult {
  Outcome outcome = Outcome::kLeave;
  int32_t item = 0;
};

ViewResult FromKey(const tv::KeyResult& r) {
  if (r.kind == tv::KeyResult::kRestart) return {Outcome::kRestart, r.item};
  return {Outcome::kLeave, 0};
}

// Where the text of the current item lies: [start, end) in packet
// positions, after the extended data of its kind.
struct TextSpan {
  int64_t start = 0;
  int64_t end = 0;
  bool malformed = false;
};

class Viewer {
 public:
  Viewer(App& app, int browser_rows) : app_(app), browser_rows_(browser_rows) {}

  ViewResult Show(int32_t item);
  bool ReopenBytes();
  int16_t ReopenFailed();
  int16_t OutOfMemory();
  void RestoreMode() {
    SetMode(app_, browser_rows_);
    app_.scr.main_on_display = false;
  }

 private:
  int ViewerRows() const {
    return app_.set.scr_max_rez ? app_.set.vid_default : 25;
  }
  void TakeScreen() {
    SetMode(app_, ViewerRows());
    app_.scr.main_on_display = false;
    page_rows_ = app_.scr.lines;
  }
  bool Resized() const { return app_.scr.lines != page_rows_; }
  std::string PacketPath() const { return app_.pkt.dir + app_.pkt.file; }

  TextSpan Locate(int32_t item);
  ViewResult TextError();
  ViewResult Panel(int32_t item, bool malformed);
  std::string ReadBytes(int64_t position, int64_t n);
  bool ReadBody(int64_t start, int64_t end);
  ViewResult Print(int32_t item, const std::vector<std::string>& box,
                   const tv::HeaderLines& lines);
  ViewResult PrintAll(int32_t item, const std::vector<std::string>& box,
                      const tv::HeaderLines& lines);

  // One line through the interpreter, with the counters kept.
  void PrintLine(std::string_view line, bool last);
  // After a line: the keys typed meanwhile and the full screen.
  bool BetweenLines(int32_t item, bool more, ViewResult* result);
  bool PauseHere(int32_t item, ViewResult* result);
  // The keys at a wait; on a page of text also the end of the wait when
  // the window lost rows (`resized` set).
  tv::KeyResult WaitKeys(int32_t item, tv::Where where,
                         bool* resized = nullptr);
  std::string PollBetweenLines();
  void StatusLine() {
    status_due_ = false;
    TextStatusLine(app_);
  }
  bool Replaying() const { return lines_done_ < replay_to_; }
  // Whether a line lies in the body and a CR LF follows it there.
  bool EndsAtLineEnd(std::string_view line) const {
    const auto at = reinterpret_cast<uintptr_t>(line.data());
    const auto begin = reinterpret_cast<uintptr_t>(body_.data());
    if (at < begin || at - begin > body_.size() ||
        body_.size() - (at - begin) < line.size() + 2) {
      return false;
    }
    const size_t after = at - begin + line.size();
    return body_[after] == '\r' && body_[after + 1] == '\n';
  }

  App& app_;
  const int browser_rows_;
  std::string body_;
  std::string with_end_;  // the line being printed and its line end
  std::string centred_;   // a centred body line
  int64_t lines_polled_ = 0;
  // The status line is to be drawn before the next line is printed.
  bool status_due_ = false;
  int64_t next_poll_ms_ = 0;
  int page_rows_ = 25;  // the rows the page is printed on
  // Lines of the box and the body printed so far, and, while the text is
  // printed again on a smaller screen, the line it had reached.
  int64_t lines_done_ = 0;
  int64_t replay_to_ = 0;
  bool sound_ = false;  // SOUND while a replay keeps the speaker quiet
};

TextSpan Viewer::Locate(int32_t item) {
  CurrentItem& cur = app_.item;
  TextSpan span;
  int64_t length = 0;
  OpenFile* packet = FFile(app_, app_.pkt.packet_fn);
  if (packet != nullptr) packet->Length(&length);
  span.start = static_cast<int64_t>(cur.index.position) + kHeaderSize +
               2 * static_cast<int64_t>(std::max<int16_t>(cur.dest_count, 0));
  int64_t next = length + 1;
  IndexRecord after;
  if (item < app_.pkt.item_count &&
      ReadIndex(app_, item + 1, &after) == err::kNone) {
    next = std::min<int64_t>(after.position, length + 1);
  }
  span.malformed = cur.text_length < 0 || span.start > length + 1;

  // The header box of a QOR NetUp item names its record.
  const bool qor = cur.main_type == 27 && IsQORNetUp(app_, item);
  app_.item.qor_netup = qor;
  const int32_t n = cur.text_length;
  const uint32_t method = cur.method;
  int64_t skip = 0;
  if (cur.main_type == 10 && n >= tv::kLinkerDataSize) {
    skip = tv::kLinkerDataSize;
  } else if (cur.main_type == 15 && (method == 3 || method == 555) &&
             n >= tv::kFileLinkDataSize) {
    skip = tv::kFileLinkDataSize;
  } else if (cur.main_type == 15 && method >= 600 && method <= 603 &&
             n >= tv::kTransferDataSize) {
    skip = tv::kTransferDataSize;
  } else if (qor) {
    skip = tv::kQorRecordSize;
  }
  span.start += skip;
  span.end = std::max(next, span.start);
  return span;
}

ViewResult Viewer::TextError() {
  FClose(app_, app_.pkt.packet_fn);
  FClose(app_, app_.pkt.index_fn);
  app_.pkt.packet_fn = 0;
  app_.pkt.index_fn = 0;
  app_.pkt.index.clear();
  TakeScreen();
  ShowGUI(app_, MidRow(app_.scr, vs::kErrorRow), vs::kErrorCol, "texterr");
  Delay(app_, kPauseSeconds, true, false);
  RestoreMode();
  ShowMain(app_);
  return {Outcome::kFailed, 0};
}

ViewResult Viewer::Panel(int32_t item, bool malformed) {
  const CurrentItem& cur = app_.item;
  LoTone(app_);
  TakeScreen();
  const ScreenState& scr = app_.scr;
  ShowGUI(app_, MidRow(scr, vs::kNoTextRow), vs::kNoTextCol, "notextitem");
  const int col = vs::kNoTextValueCol;
  const int value = vs::kNoTextValueFore;
  const int back = vs::kNoTextBack;
  const std::string number = std::to_string(item);
  PrintAt(app_, MidRow(scr, vs::kNoTextNumberRow), col, value, back, number);
  PrintAt(app_, MidRow(scr, vs::kNoTextNumberRow),
          col + static_cast<int>(number.size()), vs::kNoTextWordFore, back,
          " of ");
  PrintAt(app_, MidRow(scr, vs::kNoTextNumberRow),
          col + static_cast<int>(number.size()) + 4, value, back,
          std::to_string(app_.pkt.item_count));
  std::string type =
      std::to_string(cur.main_type) + "/" + std::to_string(cur.minor_type);
  if (!cur.subtype.empty()) type += " [SubType " + cur.subtype + "]";
  PrintAt(app_, MidRow(scr, vs::kNoTextTypeRow), col, value, back, type);
  PrintAt(app_, MidRow(scr, vs::kNoTextLengthRow), col, value, back,
          std::to_string(cur.text_length) + " Byte" +
              (cur.text_length == 1 ? "" : "s"));
  Center(
      app_, MidRow(scr, vs::kNoTextMessageRow), value, back,
      malformed ? "It is not properly formatted!" : "It has no text segment!");
  return FromKey(WaitKeys(item, tv::Where::kPanel));
}

std::string Viewer::ReadBytes(int64_t position, int64_t n) {
  std::string bytes;
  OpenFile* packet = FFile(app_, app_.pkt.packet_fn);
  if (packet == nullptr || n <= 0) return bytes;
  bytes.resize(static_cast<size_t>(n));
  size_t got = 0;
  const int e = packet->Get(position, bytes.data(), bytes.size(), &got);
  if (e != err::kNone) {
    ErrLog(app_, e, "ShowText");
    got = 0;
  }
  bytes.resize(got);
  return bytes;
}

// The body is read once, in pieces, from the line-input file; paging
// through it never goes back to the packet.
bool Viewer::ReadBody(int64_t start, int64_t end) {
  body_.clear();
  OpenFile* file = FFile(app_, app_.pkt.packet_fn);
  if (file == nullptr || end <= start) return true;
  int e = file->Seek(start);
  if (e == err::kNone) {
    e = file->ReadChars(static_cast<size_t>(end - start), &body_);
  }
  if (e != err::kNone && e != err::kInputPastEnd) {
    ErrLog(app_, e, "ShowText");
  }
  return true;
}

std::string Viewer::PollBetweenLines() {
  // The clock is read every few lines: a line takes a microsecond.
  if (++lines_polled_ % kLinesPerLook != 0) return std::string();
  const int64_t now = app_.sys.clock.NowMs();
  if (ProgressDue(app_, now)) status_due_ = true;
  if (now < next_poll_ms_ && now >= next_poll_ms_ - kPollIntervalMs) {
    return std::string();
  }
  next_poll_ms_ = now + kPollIntervalMs;
  return PollKey(app_, 0);
}

tv::KeyResult Viewer::WaitKeys(int32_t item, tv::Where where, bool* resized) {
  for (;;) {
    const std::string key =
        resized != nullptr ? GetKeyUnlessResized(app_, kKeyWait, page_rows_)
                           : GetKey(app_, kKeyWait);
    if (key.empty() && resized != nullptr) {
      *resized = true;
      return {};
    }
    const tv::KeyResult r = tv::ViewerKey(app_, key, item, where);
    if (r.kind != tv::KeyResult::kWait) return r;
  }
}

void Viewer::PrintLine(std::string_view line, bool last) {
  TextOutput& out = app_.out;
  // The status line follows the lines as often as the terminal is
  // refreshed (the clock is read every few lines); a pause and the end of
  // the text draw it whatever the time.
  if (status_due_) StatusLine();
  // The last line on the last row of a page keeps the screen from
  // scrolling.
  if (last && out.page_row >= StatusRow(app_) - 1) {
    ANSIprint(app_, line);
  } else if (EndsAtLineEnd(line)) {
    // A body line printed as it stands, with the CR LF it has in the body.
    ANSIprint(app_, std::string_view(line.data(), line.size() + 2));
  } else {
    // One buffer for every other line and its line end.
    with_end_.assign(line);
    with_end_ += kLineEnd;
    ANSIprint(app_, with_end_);
  }
  if (!out.repositioned) {
    ++out.current_line;
    if (out.new_row) ++out.page_row;
  }
  if (out.heart_used) BRIQcolor(app_, 0);
}

bool Viewer::PauseHere(int32_t item, ViewResult* result) {
  StatusLine();
  ShowPauseMark(app_, text_status::kAlertFore);
  bool resized = false;
  const tv::KeyResult r = WaitKeys(item, tv::Where::kFullScreen, &resized);
  if (resized) {
    *result = {Outcome::kResized, item};
    return false;
  }
  if (r.kind != tv::KeyResult::kGoOn) {
    *result = FromKey(r);
    return false;
  }
  app_.out.page_row = 1;
  StatusLine();
  return true;
}

// False when the operator left the text (result set).
bool Viewer::BetweenLines(int32_t item, bool more, ViewResult* result) {
  ++lines_done_;
  if (Replaying()) return true;
  if (replay_to_ > 0 && lines_done_ == replay_to_) {
    // Back where the page stood: the speaker again, and the pause of a
    // full screen when the text goes on.
    app_.set.sound = sound_;
    replay_to_ = 0;
    if (more) app_.out.page_row = StatusRow(app_) - 1;
  }
  if (!more) return true;
  if (Resized()) {
    *result = {Outcome::kResized, item};
    return false;
  }
  const std::string key = PollBetweenLines();
  if (key == "P" || key == "p") return PauseHere(item, result);
  if (key == "?" || (key.size() == 2 && key[0] == '\0' && key[1] == 59)) {
    PopUp(app_, "itemtexthelp");
  } else if (key == "\x1b" && app_.set.use_pull_down) {
    const tv::KeyResult r =
        tv::ViewerKey(app_, key, item, tv::Where::kFullScreen);
    if (r.kind == tv::KeyResult::kLeave || r.kind == tv::KeyResult::kRestart) {
      *result = FromKey(r);
      return false;
    }
  }
  if (app_.set.pause && app_.out.page_row >= StatusRow(app_) - 1) {
    return PauseHere(item, result);
  }
  return true;
}

// Prints the text; when the window loses the rows of the text mode under
// it, prints it again from the top on the rows left, without pausing or
// sounding, up to the line it had reached.
ViewResult Viewer::Print(int32_t item, const std::vector<std::string>& box,
                         const tv::HeaderLines& lines) {
  const TextOutput start = app_.out;
  for (;;) {
    lines_done_ = 0;
    ViewResult r = PrintAll(item, box, lines);
    if (replay_to_ > 0) app_.set.sound = sound_;  // a replay cut short
    if (r.outcome != Outcome::kResized) return r;
    replay_to_ = lines_done_;
    if (replay_to_ > 0) {
      sound_ = app_.set.sound;
      app_.set.sound = false;
    }
    app_.out = start;
    TakeScreen();
    StatusLine();
  }
}

ViewResult Viewer::PrintAll(int32_t item, const std::vector<std::string>& box,
                            const tv::HeaderLines& lines) {
  TextOutput& out = app_.out;
  out.row = 1;
  out.col = 1;
  out.current_line = 0;
  out.page_row = 1;
  BRIQcolor(app_, 0);
  ViewResult result;
  const bool has_body = lines.response || !body_.empty();
  for (size_t i = 0; i < box.size(); ++i) {
    const bool more = i + 1 < box.size() || has_body;
    PrintLine(box[i], !more);
    if (!BetweenLines(item, more, &result)) return result;
  }
  if (lines.response) {
    PrintLine(tv::ResponseMessage(app_.item.main_type, lines.response_code),
              true);
  } else {
    tv::BodyLines body(body_);
    std::string_view raw;
    std::string_view line;
    while (body.Next(raw)) {
      const bool more = !body.AtEnd();
      switch (tv::PrepareLine(app_, raw, &centred_, &line)) {
        case tv::LineKind::kHidden:
          --out.total_lines;
          break;
        case tv::LineKind::kMusic:
          // Heard, not seen: no row, no pause.
          out.music_line = true;
          StatusLine();
          ANSIprint(app_, line);
          out.music_line = false;
          --out.total_lines;
          break;
        case tv::LineKind::kShown:
          PrintLine(line, !more);
          break;
      }
      if (!BetweenLines(item, more, &result)) return result;
    }
  }
  StatusLine();
  bool resized = false;
  const tv::KeyResult r = WaitKeys(item, tv::Where::kEnd, &resized);
  if (resized) return {Outcome::kResized, item};
  return FromKey(r);
}

ViewResult Viewer::Show(int32_t item) {
  app_.pkt.current = item;
  app_.out.page_row = 1;
  if (!GetItem(app_, item)) return TextError();
  const TextSpan span = Locate(item);
  CurrentItem& cur = app_.item;
  if (span.malformed || cur.text_length == 0 || cur.main_type == 16 ||
      cur.main_type == 17) {
    return Panel(item, span.malformed);
  }

  TakeScreen();
  app_.out = TextOutput{};
  StatusLine();

  const bool method0 = cur.method == 0;
  const bool header_lines = method0 && tv::HasHeaderLines(cur.main_type);
  tv::BoxInput in;
  in.item = item;
  in.header_box =
      header_lines || (method0 && cur.main_type == 15) || cur.qor_netup;
  tv::HeaderLines lines;
  if (header_lines) {
    const int64_t n = std::min<int64_t>(
        static_cast<int64_t>(tv::kHeaderBufferSize), span.end - span.start);
    lines = tv::ParseHeaderLines(cur.main_type, cur.minor_type, cur.text_length,
                                 ReadBytes(span.start, n), cur.subtype);
  }
  if (!in.header_box) {
    // The label reads the item again: before the packet is reopened.
    in.label = ItemName(app_, item, cur.main_type, cur.minor_type);
  }
  in.lines = &lines;

  FClose(app_, app_.pkt.packet_fn);
  app_.pkt.packet_fn = FOpen(app_, "I", PacketPath(), kLineInputBuffer, true);
  if (app_.pkt.packet_fn == 0) return TextError();
  next_poll_ms_ = app_.sys.clock.NowMs() + kPollIntervalMs;

  int64_t body_lines = 0;
  if (!lines.response) {
    ReadBody(std::min(span.start + lines.body_offset, span.end), span.end);
    body_lines = tv::CountBodyLines(body_, &in.fido);
  }
  const std::vector<std::string> box = tv::SummaryBox(app_, in);
  app_.out.total_lines =
      lines.response ? static_cast<int32_t>(box.size()) + 1
                     : static_cast<int32_t>(std::max<int64_t>(
                           1, static_cast<int64_t>(box.size()) + body_lines));
  ViewResult r = Print(item, box, lines);
  body_.clear();
  body_.shrink_to_fit();
  return r;
}

bool Viewer::ReopenBytes() {
  FClose(app_, app_.pkt.packet_fn);
  app_.pkt.packet_fn = FOpen(app_, "B", PacketPath(), 0, true);
  return app_.pkt.packet_fn != 0;
}

int16_t Viewer::ReopenFailed() {
  RestoreMode();
  ShowMain(app_);
  Message(app_, 1, "\aError: Unable to reopen packet!");
  Message(app_, 2, "Press any key...");
  Delay(app_, kPauseSeconds, true);
  return 0;
}

int16_t Viewer::OutOfMemory() {
  body_.clear();
  body_.shrink_to_fit();
  FClose(app_, app_.pkt.packet_fn);
  FClose(app_, app_.pkt.index_fn);
  app_.pkt.packet_fn = 0;
  app_.pkt.index_fn = 0;
  app_.pkt.index.clear();
  LoTone(app_);
  TakeScreen();
  ShowGUI(app_, MidRow(app_.scr, vs::kErrorRow), vs::kErrorCol, "texterr");
  Delay(app_, kPauseSeconds, true, false);
  RestoreMode();
  return 0;
}

}  // namespace

int16_t ShowText(App& app, int32_t& item) {
  Viewer viewer(app, app.scr.lines);
  if (item == 0) item = 1;
  try {
    for (;;) {
      const ViewResult r = viewer.Show(item);
      if (r.outcome == Outcome::kFailed) return 0;
      if (!viewer.ReopenBytes()) return viewer.ReopenFailed();
      if (r.outcome == Outcome::kLeave) {
        viewer.RestoreMode();
        return -1;
      }
      item = r.item;
    }
  } catch (const std::bad_alloc&) {
    app.pkt.current = item;
    return viewer.OutOfMemory();
  }
}

}  // namespace vx2
