// One line of the packet summary and the footer of the cursor row.
#include <string>
#include <vector>

#include "items/helpers.h"
#include "netview/packet_summary.h"
#include "netview/summary_layout.h"
#include "packet/item_header.h"
#include "packet/packet_messages.h"
#include "ui/app.h"
#include "ui/screens.h"
#include "ui/scroll_list.h"

namespace vx2 {
namespace {

constexpr int kWhite = 15, kBlue = 1;
constexpr int32_t kMaxShownDays = 999;

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

std::string AgeDaysText(int32_t days) {
  // 0 and negative ages give "<1 Day", 999 is still shown as it is, and 1000 becomes "+999 Days".
  // That text has nine characters, exactly the width of the age columns.
  const std::string n = days < 1               ? "<1"
                        : days > kMaxShownDays ? "+999"
                                               : std::to_string(days);
  return n + (days > 1 ? " Days" : " Day");
}

void PktSummLine(App& app, const std::vector<SummaryRow>& rows, int index,
                 int row, int cursor_row) {
  namespace sl = summary_layout;
  // Tested while the index is still signed, before it is turned into a vector position. A line
  // without a row keeps what the screen already shows there.
  if (index < 1 || index > static_cast<int>(rows.size())) return;
  const SummaryRow& r = rows[static_cast<size_t>(index - 1)];
  const bool cursor = row == cursor_row;
  const int fore = ListFore(app, cursor);
  const int back = ListBack(app, cursor);
  // The blanks on both sides are printed in the line's colours too, so the cursor bar also covers
  // the edges of each field.
  auto field = [&](int col, const std::string& text) {
    PrintAt(app, row, col, fore, back, " " + text + " ");
  };
  field(sl::kTypeCol, RightIn(r.main_type == kBlankedType
                                  ? "deleted"
                                  : std::to_string(r.main_type) + "/" +
                                        std::to_string(r.minor_type),
                              sl::kTypeWidth));
  const std::string sub = Trim(r.subtype);
  field(sl::kSubCol, LeftIn(sub.empty() ? "  ---" : sub, sl::kSubWidth));
  field(sl::kCountCol, RightIn(std::to_string(r.count), sl::kCountWidth));
  // Shown only when it differs from the newest age. The empty field is still printed, which clears
  // an older text and carries the bar colour.
  field(sl::kOldestCol,
        RightIn(r.oldest != r.newest ? AgeDaysText(r.oldest) : "",
                sl::kAgeWidth));
  field(sl::kNewestCol, RightIn(AgeDaysText(r.newest), sl::kAgeWidth));
  field(sl::kBytesCol, SizePicture(r.bytes));
  if (!cursor) return;
  const int footer = sl::FooterRow(app.scr.lines);
  const std::string blank(sl::kFooterWidth, ' ');
  // Blanked first, because the numbers are printed without padding: a 7 over an old 120 would read
  // 720.
  PrintAt(app, footer, sl::kTaggedCol, kWhite, kBlue, blank);
  PrintAt(app, footer, sl::kDeletedCol, kWhite, kBlue, blank);
  PrintAt(app, footer, sl::kTaggedCol, kWhite, kBlue, std::to_string(r.tagged));
  PrintAt(app, footer, sl::kDeletedCol, kWhite, kBlue,
          std::to_string(r.deleted));
}

}  // namespace vx2
