#include "selectview/search_form.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "items/helpers.h"
#include "platform/error_numbers.h"
#include "selectview/search_form_layout.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace sf = search_form;

constexpr size_t kSubtypeWidth = 7;
constexpr size_t kTextWidth = 72;
constexpr char kSmallBlock = static_cast<char>(254);
constexpr uint8_t kOn = 255;

const char* const kOpSymbols[] = {"", "<", ">", "<>", "", "<=", ">="};

bool AllDigits(std::string_view t) {
  if (t.empty()) return false;
  for (const char c : t) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The value of a text that IsNum accepts ("5", "5.0", ".").
double NumberOf(std::string_view t) {
  double whole = 0;
  double scale = 0;
  for (const char c : t) {
    if (c == '.') {
      scale = 1;
    } else if (c >= '0' && c <= '9') {
      if (scale == 0) {
        whole = whole * 10 + (c - '0');
      } else {
        scale /= 10;
        whole += (c - '0') * scale;
      }
    }
  }
  return whole;
}

// Digit text as a value, kept small enough to compare.
int64_t DigitsValue(std::string_view t) {
  int64_t v = 0;
  for (const char c : t) {
    v = v * 10 + (c - '0');
    if (v > 1000000) return 1000000;
  }
  return v;
}

int OperatorCode(std::string_view op) {
  if (op == "=") return 4;
  if (op == "<") return 1;
  if (op == "<=" || op == "=<") return 5;
  if (op == "<>" || op == "><") return 3;
  if (op == ">") return 2;
  if (op == ">=" || op == "=>") return 6;
  return 0;
}

// A numeric entry: operator and value within low..high, or false.
bool ParseNumeric(const std::string& text, int32_t low, int32_t high,
                  uint16_t* value, uint8_t* op) {
  int code = 0;
  std::string_view number = text;
  if (IsNum(text)) {
    code = 4;
  } else {
    const size_t digit = text.find_first_of("0123456789");
    if (digit == std::string::npos) return false;
    code = OperatorCode(std::string_view(text).substr(0, digit));
    number = std::string_view(text).substr(digit);
    if (code == 0 || !IsNum(number)) return false;
  }
  // Whole numbers; an exact half goes to the even one.
  const double rounded = std::nearbyint(NumberOf(number));
  if (rounded < low || rounded > high) return false;
  *value = static_cast<uint16_t>(rounded);
  *op = static_cast<uint8_t>(code);
  return true;
}

bool ParseSubtype(const std::string& text, std::string* stored) {
  if (std::isdigit(static_cast<unsigned char>(text[0]))) {
    // A numbered subtype: the whole text is its number, 1..65535 ("12ab"
    // is no number at all).
    if (!IsNum(text)) return false;
    const double v = NumberOf(text);
    if (v <= 0 || v > 65535) return false;
  }
  *stored = text.substr(0, kSubtypeWidth);
  stored->resize(kSubtypeWidth, ' ');
  return true;
}

// user@node, @node or node.
bool ParseAddress(const std::string& text, uint16_t* user, uint16_t* node) {
  const size_t at = text.find('@');
  if (at == std::string::npos) {
    if (!AllDigits(text) || text.size() >= 6) return false;
    const int64_t v = DigitsValue(text);
    if (v <= 0 || v > 65535) return false;
    *user = 0;
    *node = static_cast<uint16_t>(v);
    return true;
  }
  if (at == text.size() - 1) return false;
  if (at == 0) {
    const std::string_view rest = std::string_view(text).substr(1);
    if (text.size() < 2 || text.size() > 6 || !AllDigits(rest)) return false;
    const int64_t v = DigitsValue(rest);
    if (v < 1 || v > 65535) return false;
    *user = 0;
    *node = static_cast<uint16_t>(v);
    return true;
  }
  const std::string_view u = std::string_view(text).substr(0, at);
  const std::string_view n = std::string_view(text).substr(at + 1);
  if (!AllDigits(u) || !AllDigits(n)) return false;
  const int64_t uv = DigitsValue(u);
  const int64_t nv = DigitsValue(n);
  if (uv > 32767 || nv < 1 || nv > 65535) return false;
  *user = static_cast<uint16_t>(uv);
  *node = static_cast<uint16_t>(nv);
  return true;
}

struct NumericField {
  uint16_t* value;
  uint8_t* op;
  int32_t low;
  int32_t high;
};

bool NumericOf(SearchCriteria& s, char field, NumericField* out) {
  switch (field) {
    case 'A':
      *out = {&s.main_value, &s.main_op, 1, 64};
      return true;
    case 'B':
      *out = {&s.minor_value, &s.minor_op, 0, 65535};
      return true;
    case 'F':
      *out = {&s.age_value, &s.age_op, 0, 999};
      return true;
    case 'G':
      *out = {&s.length_value, &s.length_op, 0, 32767};
      return true;
    case 'H':
      *out = {&s.method_value, &s.method_op, 0, 998};
      return true;
    default:
      return false;
  }
}

std::string NumericText(uint16_t value, uint8_t op) {
  if (op == 0 || op > 6) return "";
  return kOpSymbols[op] + std::to_string(value);
}

// user@node, or @node for any user.
std::string AddressText(uint16_t user, uint16_t node, uint8_t set) {
  if (set == 0) return "";
  return (user != 0 ? std::to_string(user) : "") + "@" + std::to_string(node);
}

std::string Stored(const std::string& text, uint8_t set) {
  if (set == 0) return "";
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Characters the line editor takes in each field.
std::string AcceptedIn(char field) {
  switch (field) {
    case 'C': {
      std::string a = "~`!@#$%^&()_-{}[];',0123456789\"";
      for (char c = 'A'; c <= 'Z'; ++c) a += c;
      for (char c = 'a'; c <= 'z'; ++c) a += c;
      for (int c = 128; c <= 255; ++c) a += static_cast<char>(c);
      return a;
    }
    case 'D':
    case 'E':
      return "@0123456789";
    case 'K': {
      std::string a;
      for (int c = 0; c <= 6; ++c) a += static_cast<char>(c);
      for (int c = 14; c <= 26; ++c) a += static_cast<char>(c);
      for (int c = 32; c <= 255; ++c) a += static_cast<char>(c);
      return a;
    }
    default:
      return "<=>0123456789";
  }
}

const sf::Field* FieldOf(char key) {
  for (const sf::Field& f : sf::kFields) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

void PaintField(App& app, const sf::Field& f, std::string text) {
  text.resize(static_cast<size_t>(f.width), ' ');
  PrintAt(app, MidRow(app.scr, f.row), f.col, 15, 1, text);
}

void DrawForm(App& app) {
  ShowGUI(app, MidRow(app.scr, sf::kFormRow), sf::kFormCol, "searchform");
  // The form covers the browser screen: it is painted anew afterwards.
  app.scr.main_on_display = false;
}

// Keeps the clock from being drawn while it lives: on 25 lines the form
// covers the clock's row, and the line editor would draw it there.
class ClockHidden {
 public:
  ClockHidden(App& app, bool hide) : app_(app), saved_(app.set.clock) {
    if (hide) app_.set.clock = false;
  }
  ~ClockHidden() { app_.set.clock = saved_; }
  ClockHidden(const ClockHidden&) = delete;
  ClockHidden& operator=(const ClockHidden&) = delete;

 private:
  App& app_;
  bool saved_;
};

void EditField(App& app, char key) {
  const sf::Field* f = FieldOf(key);
  if (f == nullptr) return;
  const ClockHidden hidden(app, app.scr.lines <= 25);
  const std::string typed =
      Build(app, MidRow(app.scr, f->row), f->col, f->width, AcceptedIn(key),
            FieldStartText(app.search, key), true);
  ApplyFieldEntry(app.search, key, typed);
}

}  // namespace

bool ApplyFieldEntry(SearchCriteria& s, char field, const std::string& text) {
  NumericField num;
  if (NumericOf(s, field, &num)) {
    if (text.empty()) {
      *num.value = 0;
      *num.op = 0;
      return true;
    }
    return ParseNumeric(text, num.low, num.high, num.value, num.op);
  }
  switch (field) {
    case 'C':
      if (text.empty()) {
        s.subtype = std::string(kSubtypeWidth, ' ');
        s.subtype_set = 0;
        return true;
      }
      if (!ParseSubtype(text, &s.subtype)) return false;
      s.subtype_set = kOn;
      return true;
    case 'D':
    case 'E': {
      uint16_t& user = field == 'D' ? s.from_user : s.to_user;
      uint16_t& node = field == 'D' ? s.from_node : s.to_node;
      uint8_t& set = field == 'D' ? s.from_set : s.to_set;
      if (text.empty()) {
        user = node = 0;
        set = 0;
        return true;
      }
      if (!ParseAddress(text, &user, &node)) return false;
      set = kOn;
      return true;
    }
    case 'K':
      if (text.empty()) {
        s.text = std::string(kTextWidth, ' ');
        s.text_set = 0;
        return true;
      }
      s.text = text.substr(0, kTextWidth);
      s.text.resize(kTextWidth, ' ');
      s.text_set = kOn;
      return true;
    default:
      return false;
  }
}

std::string FieldStartText(const SearchCriteria& s, char field) {
  SearchCriteria copy = s;
  NumericField num;
  if (NumericOf(copy, field, &num)) return NumericText(*num.value, *num.op);
  switch (field) {
    case 'C':
      return Stored(s.subtype, s.subtype_set);
    case 'D':
      return AddressText(s.from_user, s.from_node, s.from_set);
    case 'E':
      return AddressText(s.to_user, s.to_node, s.to_set);
    case 'K':
      return Stored(s.text, s.text_set);
    default:
      return "";
  }
}

void ShowSearchForm(App& app) {
  try {
    for (const sf::Field& f : sf::kFields) {
      if (f.key == 'I' || f.key == 'J') continue;
      PaintField(app, f, FieldStartText(app.search, f.key));
    }
    const std::string on(1, kSmallBlock);
    PrintAt(app, MidRow(app.scr, sf::kIncludeDeleted.row),
            sf::kIncludeDeleted.col, 11, 1,
            app.search.include_deleted ? on : " ");
    PrintAt(app, MidRow(app.scr, sf::kMatchAll.row), sf::kMatchAll.col, 11, 1,
            app.search.match_all ? on : " ");
    app.sys.screen.SetColor(15, 1);
  } catch (const std::bad_alloc&) {
    ErrLog(app, err::kOutOfMemory, "ShowSearchForm");
  }
}

namespace {

// The form's key loop, until ESC.
void EditForm(App& app) {
  DrawForm(app);
  const bool tall = app.scr.lines > 25;
  for (;;) {
    ShowSearchForm(app);
    if (tall) {
      Message(
          app, 1,
          std::string("Enter search criteria ") + kSmallBlock + " ESC to exit");
      Message(app, 2, "");
    }
    std::string key = GetKey(app, tall ? kKeyWaitForceClock : kKeyWait);
    if (key.size() == 1) {
      key[0] =
          static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    }
    const bool f1 = key.size() == 2 && key[0] == '\0' && key[1] == 59;
    if (key.size() == 1 && key[0] == 27) return;
    if (key.size() == 1 &&
        ((key[0] >= 'A' && key[0] <= 'H') || key[0] == 'K')) {
      EditField(app, key[0]);
    } else if (key == "I") {
      app.search.include_deleted = app.search.include_deleted ? 0 : kOn;
    } else if (key == "J") {
      app.search.match_all = app.search.match_all ? 0 : kOn;
    } else if (key == "Z") {
      app.search.Reset();
      DrawForm(app);
    } else if (key == "?" || f1) {
      if (ExtHelp(app, "SF")) {
        if (tall) ShowMain(app);
        DrawForm(app);
      }
    } else {
      LoTone(app);
    }
  }
}

}  // namespace

void SetSearch(App& app) {
  try {
    EditForm(app);
  } catch (const std::bad_alloc&) {
    ErrLog(app, err::kOutOfMemory, "SetSearch");
  }
}

}  // namespace vx2
