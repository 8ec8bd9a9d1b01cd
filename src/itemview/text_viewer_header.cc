// The header lines at the start of an item's text: title, sender line and
// date line (with recipient and subtype names for some kinds), and the
// answer code of a sub-board add or drop response.
#include <string>

#include "itemview/text_viewer_parts.h"

namespace vx2::text_viewer {
namespace {

constexpr size_t kNone = std::string::npos;

// The header lines end with CR LF, LF, or LF LF. A text written with line
// feeds may end its title with a lone CR instead of a zero byte: then the
// first CR counts as the zero byte.
void LoneCrAsZero(std::string& buf) {
  if (buf.find('\n') == kNone || buf.find("\r\n") != kNone) return;
  const size_t cr = buf.find('\r');
  if (cr != kNone) buf[cr] = '\0';
}

// Reads the fields in order from a position; a field that is not there
// stops the reading, and the position stays at its start.
class FieldReader {
 public:
  explicit FieldReader(const std::string& buf) : buf_(buf) {}

  // Up to the next zero byte, which is passed over.
  bool ToZero(std::string* field) {
    if (failed_) return false;
    const size_t zero = buf_.find('\0', pos_);
    if (zero == kNone) return Fail();
    *field = buf_.substr(pos_, zero - pos_);
    pos_ = zero + 1;
    return true;
  }

  // Up to the line end (CR LF, LF, or two LFs), which is passed over.
  bool ToLineEnd(std::string* field) {
    if (failed_) return false;
    const size_t lf = buf_.find('\n', pos_);
    if (lf == kNone) return Fail();
    const bool crlf = lf > pos_ && buf_[lf - 1] == '\r';
    *field = buf_.substr(pos_, (crlf ? lf - 1 : lf) - pos_);
    pos_ = lf + 1;
    if (!crlf && pos_ < buf_.size() && buf_[pos_] == '\n') {
      ++pos_;  // LF LF is one line end
    }
    return true;
  }

  bool Skip(size_t n) {
    if (failed_) return false;
    if (pos_ + n > buf_.size()) return Fail();
    pos_ += n;
    return true;
  }

  bool Failed() const { return failed_; }
  size_t Pos() const { return pos_; }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }
  const std::string& buf_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// The date line ends at its line end and before any CR or LF left in it.
std::string CutAtLineEnd(const std::string& s) {
  return s.substr(0, s.find_first_of("\r\n"));
}

HeaderLines Response(uint32_t minor_type, const std::string& buf,
                     const std::string& stored_subtype) {
  HeaderLines h;
  h.response = true;
  if (minor_type == 0) {
    const size_t zero = buf.find('\0');
    h.subtype = zero == kNone ? stored_subtype : buf.substr(0, zero);
    if (!buf.empty()) h.response_code = static_cast<uint8_t>(buf.back());
  } else {
    h.subtype = std::to_string(minor_type);
    if (!buf.empty()) h.response_code = static_cast<uint8_t>(buf.front());
  }
  h.body_offset = static_cast<int64_t>(buf.size());
  return h;
}

}  // namespace

bool HasHeaderLines(uint32_t main_type) {
  switch (main_type) {
    case 2:
    case 3:
    case 5:
    case 7:
    case 18:
    case 19:
    case 26:
      return true;
    default:
      return false;
  }
}

HeaderLines ParseHeaderLines(uint32_t main_type, uint32_t minor_type,
                             int32_t text_length, std::string buf,
                             const std::string& stored_subtype) {
  const bool sub_request = main_type == 18 || main_type == 19;
  if (sub_request && text_length <= kResponseMaxLength) {
    return Response(minor_type, buf, stored_subtype);
  }
  HeaderLines h;
  if (!HasHeaderLines(main_type)) return h;
  LoneCrAsZero(buf);

  FieldReader r(buf);
  std::string name;
  bool named = false;
  if (main_type == 26 || sub_request) named = r.ToZero(&name);
  if (sub_request) r.Skip(1);
  if (main_type == 7 || main_type == 26) r.ToZero(&h.recipient);
  h.title_read = r.ToZero(&h.title);
  r.ToLineEnd(&h.sender);
  std::string date;
  if (r.ToLineEnd(&date)) h.date = CutAtLineEnd(date);
  size_t body = r.Pos();
  if (!r.Failed()) {
    // A zero byte after the date line closes the header.
    const size_t zero = buf.find('\0', body);
    if (zero != kNone) body = zero + 1;
  }
  h.body_offset = static_cast<int64_t>(body);

  if (main_type == 3 || main_type == 5) {
    h.subtype = std::to_string(minor_type);
  } else if (main_type == 26 || sub_request) {
    h.subtype = named ? name : stored_subtype;
  } else if (main_type == 7) {
    h.subtype = h.recipient;
  }
  return h;
}

std::string ResponseMessage(uint32_t main_type, int code) {
  const bool add = main_type == 18;
  switch (code) {
    case 0:
      return std::string("You have been ") +
             (add ? "added to " : "removed from ") + "the sub.";
    case 1:
      return "That sub is not hosted here.";
    case 2:
      if (!add) return "You were not subscribed to the sub.";
      break;
    case 3:
      return "That sub is not under automatic control.";
    case 4:
      if (add) return "You are already in the sub.";
      break;
    default:
      break;
  }
  return "[Unknown response code " + std::to_string(code) + "]";
}

}  // namespace vx2::text_viewer
