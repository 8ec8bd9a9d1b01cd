/*
 * Turns the text of a resource source into named blocks of bytes, and a compiled screen back into
 * rows of text. CompileSource walks the lines as a state machine: a head line opens a section and
 * "@end" closes it. Screen rows are converted as they are read and joined by FinishScreen, the
 * lines of a form are gathered as text and encoded by FormBlock at the end, and a raw block grows
 * line by line. Each block must pass CheckBlock before it joins the caller's list. After a failure
 * that list may already hold earlier blocks, so use it only when the result is true.
 */
#include "rescomp/source_compiler.h"

#include <cctype>
#include <map>
#include <sstream>

#include "rescomp/cp437.h"

namespace vx2::rescomp {

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Takes unsigned decimal digits only. The limit of five digits keeps std::stoi in range (at most
// 99999), and *value is untouched on failure.
bool ParseNumber(const std::string& s, int* value) {
  if (s.empty() || s.size() > 5) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  *value = std::stoi(s);
  return true;
}

// One row of a screen as written, and how often it appears per height.
struct SourceRow {
  // CP437 bytes with the colour codes left in, three bytes each. The width below does not count
  // the codes, so cells.size() can be larger.
  std::string cells;
  int width = 0;
  std::map<int, int> repeat;  // height -> count; absent = once
};

// A screen section while it is being read. Its rows are stored once and multiplied for each size
// in FinishScreen.
struct Screen {
  std::string name;
  std::vector<int> sizes;  // empty: one block under the name itself
  int width = 0;           // 0: the widest row
  std::vector<SourceRow> rows;
};

// Joins rows into cells; the colour code of a padded row is kept in front
// of the padding, and consecutive codes collapse into the last one.
std::string JoinRows(const std::vector<const SourceRow*>& rows, int width) {
  std::string out;
  std::string pending;  // a colour code not yet followed by a cell
  for (const SourceRow* row : rows) {
    const std::string& c = row->cells;
    for (size_t i = 0; i < c.size();) {
      if (c[i] == '|' && i + 2 < c.size() && IsColourCode(c[i + 1], c[i + 2])) {
        pending = c.substr(i, 3);
        i += 3;
        continue;
      }
      // A code is written only when a cell follows it: "|aa|bcX" gives "|bcX".
      out += pending;
      pending.clear();
      out.push_back(c[i++]);
    }
    // The blanks are cells too, so the row's last code must go before them. A row of full width
    // leaves its code pending for the first cell of the next row.
    if (row->width < width) {
      out += pending;
      pending.clear();
      out.append(static_cast<size_t>(width - row->width), ' ');
    }
  }
  // A code still pending here has no cell after it and is dropped.
  return out;
}

// Makes one block per size from the same rows. With 25 rows, one of them under "@repeat 43=19
// 50=26", the sizes 25, 43 and 50 get 25, 24 + 19 = 43 and 24 + 26 = 50 rows.
bool FinishScreen(const Screen& s, std::vector<Block>* blocks,
                  std::string* reason) {
  // A given width is both limit and minimum: a wider row is an error, narrower rows are padded up
  // to it. Without one the widest row decides. All sizes share the result.
  int width = s.width;
  for (const SourceRow& r : s.rows) {
    if (s.width != 0 && r.width > s.width) {
      *reason = "a row of screen \"" + s.name + "\" is " +
                std::to_string(r.width) + " cells wide, wider than " +
                std::to_string(s.width);
      return false;
    }
    if (r.width > width) width = r.width;
  }
  std::vector<int> sizes = s.sizes;
  // Size 0 stands for a screen without sizes. It adds no suffix to the name, and since @repeat is
  // refused on such a screen, no row has a count for it.
  if (sizes.empty()) sizes.push_back(0);
  for (int size : sizes) {
    std::vector<const SourceRow*> rows;
    for (const SourceRow& r : s.rows) {
      auto it = r.repeat.find(size);
      // A count of 0 leaves the row out of this size.
      const int count = it == r.repeat.end() ? 1 : it->second;
      for (int k = 0; k < count; ++k) rows.push_back(&r);
    }
    const std::string name =
        std::string(kScreenPrefix) + s.name +
        (size == 0 ? std::string() : "_" + std::to_string(size));
    Block b{name, ScreenPayload(width, static_cast<int>(rows.size()),
                                JoinRows(rows, width))};
    if (rows.empty() || width == 0) {
      *reason = "screen \"" + s.name + "\" has no cells";
      return false;
    }
    if (rows.size() > 255) {
      *reason = "screen \"" + s.name + "\" has too many rows";
      return false;
    }
    const std::string why = CheckBlock(b);
    if (!why.empty()) {
      *reason = why;
      return false;
    }
    blocks->push_back(std::move(b));
  }
  return true;
}

// Appends to *out, so the payload of a raw block can grow in place; on failure the bytes decoded
// so far stay there. Escapes give their byte directly, which makes \x00 possible although no
// character yields byte 0.
bool RawLine(std::string_view line, std::string* out, std::string* reason) {
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\\') {
      if (i + 1 < line.size() && line[i + 1] == '\\') {
        out->push_back('\\');
        i += 2;
        continue;
      }
      // Exactly two digits belong to the escape: "\x4" is refused, while "\x414" gives the byte
      // 0x41 and then the character "4".
      if (i + 3 < line.size() && line[i + 1] == 'x' &&
          std::isxdigit(static_cast<unsigned char>(line[i + 2])) &&
          std::isxdigit(static_cast<unsigned char>(line[i + 3]))) {
        out->push_back(static_cast<char>(
            std::stoi(std::string(line.substr(i + 2, 2)), nullptr, 16)));
        i += 4;
        continue;
      }
      *reason = "a backslash must start \\\\ or \\xHH";
      return false;
    }
    char32_t ch = 0;
    uint8_t b = 0;
    if (!NextUtf8(line, &i, &ch)) {
      *reason = "the line is not UTF-8";
      return false;
    }
    if (!UnicodeToCp437(ch, &b)) {
      *reason = "a character has no code page 437 form";
      return false;
    }
    out->push_back(static_cast<char>(b));
  }
  return true;
}

// ------------------------------------------------- menu and help forms

std::string Trimmed(std::string_view s) {
  // Only blanks are trimmed; a tab stays part of the text.
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  const size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

// Splits before escapes are decoded, so a bar inside a field has to be written \x7c. Empty fields
// are kept: "A||x" gives "A", "" and "x".
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t bar = line.find('|', start);
    // With no bar left, npos - start is more than what remains, and substr cuts it to the end of
    // the line.
    out.push_back(Trimmed(line.substr(start, bar - start)));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

// A text field in code page 437, at most `size` bytes, blank-padded.
bool TextField(const std::string& text, size_t size, std::string* out,
               std::string* reason) {
  // The length is checked after decoding, so a character of several UTF-8 bytes, or an escape such
  // as \x1b, takes one byte of the field.
  std::string bytes;
  if (!RawLine(text, &bytes, reason)) return false;
  if (bytes.size() > size) {
    *reason = "\"" + text + "\" is longer than " + std::to_string(size);
    return false;
  }
  bytes.resize(size, ' ');
  *out += bytes;
  return true;
}

// A menu entry's key: one character, "ext N" (an extended key of scan
// code N), "ctrl X" (a control character) or "code N" (a character by its
// code). Gives the prefix and the key character.
bool MenuKey(const std::string& text, std::string* out, std::string* reason) {
  const std::vector<std::string> w = Words(text);
  int v = 0;
  // A key takes two bytes in every form: "ext 59" gives 0x00 0x3B, "code 13" gives 0xFF 0x0D and
  // "ctrl C" gives 0xFF 0x03.
  if (w.size() == 2 && (w[0] == "ext" || w[0] == "code") &&
      ParseNumber(w[1], &v) && v <= 255) {
    out->push_back(w[0] == "ext" ? '\0' : '\xFF');
    out->push_back(static_cast<char>(v));
    return true;
  }
  if (w.size() == 2 && w[0] == "ctrl" && w[1].size() == 1 &&
      std::isalpha(static_cast<unsigned char>(w[1][0]))) {
    out->push_back('\xFF');
    out->push_back(static_cast<char>(std::toupper(w[1][0]) - 'A' + 1));
    return true;
  }
  // The text arrives trimmed and split at bars, so a blank key is written "code 32" or \x20 and a
  // bar "code 124". A reason set by RawLine is replaced by the general one below.
  std::string bytes;
  if (RawLine(text, &bytes, reason) && bytes.size() == 1) {
    out->push_back('\xFF');
    out->push_back(bytes[0]);
    return true;
  }
  *reason = "a key is one character, \"ext N\", \"ctrl X\" or \"code N\"";
  return false;
}

// The forms: their head line's words and their lines, into one block.
bool FormBlock(const std::vector<std::string>& head,
               const std::vector<std::string>& lines, Block* block,
               std::string* reason) {
  // The head is not empty and starts with one of the IsForm words. The two index forms have fixed
  // block names, so they are handled before a name is demanded.
  const std::string& kind = head[0];
  std::string rest;  // the words after the name, the title
  // Words has split the head, so a run of blanks inside the title shrinks to one.
  for (size_t k = 2; k < head.size(); ++k) {
    rest += (rest.empty() ? "" : " ") + head[k];
  }
  std::string p;
  if (kind == "menuindex") {
    std::vector<int> cols;
    for (const std::string& l : lines) {
      const std::vector<std::string> w = Words(l);
      int m = 0;
      int c = 0;
      if (w.size() != 2 || !ParseNumber(w[0], &m) || !ParseNumber(w[1], &c) ||
          m < 1 || m > 255 || c < 1 || c > 80) {
        *reason = "menuindex lines are \"MENU COLUMN\"";
        return false;
      }
      // Menus may come in any order and leave gaps: "1 3" and "3 20" give the bytes 3, 3, 0, 20. A
      // menu named twice keeps its last column. As m is at most 255, the count fits its byte.
      if (cols.size() < static_cast<size_t>(m)) cols.resize(m, 0);
      cols[static_cast<size_t>(m - 1)] = c;
    }
    p.push_back(static_cast<char>(cols.size()));
    for (int c : cols) p.push_back(static_cast<char>(c));
    *block = Block{"pdm_index", p};
    return true;
  }
  if (kind == "helpindex") {
    p.push_back(static_cast<char>(lines.size()));
    for (const std::string& l : lines) {
      std::string name;
      if (!RawLine(Trimmed(l), &name, reason)) return false;
      if (name.size() > 24) {
        *reason = "a topic name is at most 24 characters";
        return false;
      }
      p.push_back(static_cast<char>(name.size()));
      p += name;
    }
    *block = Block{"help_index", p};
    // The count byte in front cannot hold more than 255. A longer list is refused only here, after
    // the block is built, and CompileSource then drops the block.
    return lines.size() <= 255 || (*reason = "too many topics", false);
  }
  if (head.size() < 2) {
    *reason = kind + " needs a name";
    return false;
  }
  const std::string name = Lower(head[1]);
  if (kind == "menu") {
    std::string title;
    if (!RawLine(rest, &title, reason)) return false;
    if (lines.empty() || lines.size() > 255 || title.size() > 255) {
      *reason = "a menu has 1..255 entries and a title";
      return false;
    }
    p.push_back(static_cast<char>(lines.size()));
    p.push_back(static_cast<char>(title.size()));
    p += title;
    for (const std::string& l : lines) {
      if (Trimmed(l) == "-") {  // a separator line
        // A separator has the same 42 bytes as any other entry: 1 + 39 in place of text and label
        // (30 + 10), then a two-byte key.
        std::string sep = "\x04";
        sep.resize(40, ' ');
        p += sep + "\xFF-";
        continue;
      }
      const std::vector<std::string> f = Fields(l);
      if (f.size() != 3) {
        *reason = "menu entries are \"TEXT | LABEL | KEY\" or \"-\"";
        return false;
      }
      if (!TextField(f[0], 30, &p, reason) ||
          !TextField(f[1], 10, &p, reason) || !MenuKey(f[2], &p, reason)) {
        return false;
      }
    }
    *block = Block{"pdm_data_" + name, p};
    return true;
  }
  if (kind == "helptopic") {
    if (lines.size() > 255) {
      *reason = "too many commands";
      return false;
    }
    p.push_back(static_cast<char>(lines.size()));
    for (const std::string& l : lines) {
      const std::vector<std::string> f = Fields(l);
      if (f.size() != 4) {
        *reason = "commands are \"NAME | KEY | HELP CODE | DESCRIPTION\"";
        return false;
      }
      // Each command is a fixed record of 30 + 10 + 11 + 69 = 120 bytes. The help code is
      // lower-cased just as the names of the forms are.
      if (!TextField(f[0], 30, &p, reason) ||
          !TextField(f[1], 10, &p, reason) ||
          !TextField(Lower(f[2]), 11, &p, reason) ||
          !TextField(f[3], 69, &p, reason)) {
        return false;
      }
    }
    *block = Block{"help_topic_" + name, p};
    return true;
  }
  // helptext CODE TITLE
  std::string title;
  if (!RawLine(rest, &title, reason)) return false;
  if (title.size() > 53 || lines.empty() || lines.size() > 65535) {
    *reason = "a help text has a title of at most 53 characters and lines";
    return false;
  }
  p.push_back(static_cast<char>(title.size()));
  p += title;
  // Low byte first: 300 lines give 0x2C 0x01. The limit of 65535 above keeps the count within two
  // bytes.
  p.push_back(static_cast<char>(lines.size() & 0xFF));
  p.push_back(static_cast<char>(lines.size() >> 8));
  for (const std::string& l : lines) {
    std::string bytes;
    // An empty line counts as a line and is stored as a single length byte of 0.
    if (!RawLine(l, &bytes, reason)) return false;
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    if (bytes.size() > 76) {
      *reason = "a help line is at most 76 characters";
      return false;
    }
    p.push_back(static_cast<char>(bytes.size()));
    p += bytes;
  }
  *block = Block{"help_text_" + name, p};
  return true;
}

// Must list exactly the kinds that FormBlock handles: a word added only here would be encoded as a
// help text, its last branch.
bool IsForm(const std::string& word) {
  return word == "menu" || word == "menuindex" || word == "helpindex" ||
         word == "helptopic" || word == "helptext";
}

}  // namespace

// RowToCells, JoinRows and ScreenToText share this test, so they agree on which bytes are codes
// and which are cells. "|pH" is a code, "|qa" is three ordinary cells.
bool IsColourCode(char a, char b) {
  return ((a >= 'a' && a <= 'p') || (a >= 'A' && a <= 'P')) &&
         ((b >= 'a' && b <= 'h') || (b >= 'A' && b <= 'H'));
}

// Codes are copied but not counted: "|abXY" gives five bytes and a width of 2. On failure both
// outputs hold the part converted so far.
bool RowToCells(std::string_view row, std::string* cells, int* cells_wide,
                std::string* error) {
  cells->clear();
  *cells_wide = 0;
  for (size_t i = 0; i < row.size();) {
    if (row[i] == '|' && i + 2 < row.size() &&
        IsColourCode(row[i + 1], row[i + 2])) {
      cells->append(row.substr(i, 3));
      i += 3;
      continue;
    }
    char32_t ch = 0;
    if (!NextUtf8(row, &i, &ch)) {
      *error = "the row is not UTF-8";
      return false;
    }
    uint8_t b = 0;
    // Tested before the code page lookup, so the mark becomes 255 whatever the table says.
    // ScreenToText turns 255 back into it.
    if (ch == kTransparentMark) {
      b = 255;
    } else if (ch == '\t') {
      *error = "tabs are not allowed in screen rows";
      return false;
    } else if (!UnicodeToCp437(ch, &b)) {
      std::string utf8;
      AppendUtf8(ch, &utf8);
      *error = "\"" + utf8 + "\" has no code page 437 form";
      return false;
    }
    cells->push_back(static_cast<char>(b));
    ++*cells_wide;
  }
  return true;
}

bool CompileSource(std::string_view text, std::string_view file_name,
                   std::vector<Block>* blocks, std::string* error) {
  enum class In { kNothing, kScreen, kBlock, kForm } in = In::kNothing;
  std::vector<std::string> form_head;
  std::vector<std::string> form_lines;
  Screen screen;
  Block raw;
  std::string join;
  // Counts from @repeat lines that wait for the next row.
  std::map<int, int> next_repeat;
  int line_no = 0;
  // The head line of the open section. Errors found only at its end are reported there, as no
  // single line is to blame.
  int open_line = 0;
  std::string reason;
  const auto fail = [&](int at, const std::string& why) {
    *error = std::string(file_name) + ":" + std::to_string(at) + ": " + why;
    return false;
  };

  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    const bool last = end == text.size();
    start = end + 1;
    ++line_no;
    // Has to come before the comparison with "@end", which would otherwise fail in a source with
    // CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A final newline leaves an empty piece behind it, which is no line of the source.
    if (last && line.empty()) break;

    if (in == In::kNothing) {
      const std::vector<std::string> w = Words(line);
      // A "#" comment works only between sections. In a raw block such a line is payload; screens
      // and forms use "@#" instead.
      if (w.empty() || w[0][0] == '#') continue;
      open_line = line_no;
      if (w[0] == "screen" && w.size() >= 2) {
        screen = Screen{Lower(w[1]), {}, 0, {}};
        next_repeat.clear();
        for (size_t k = 2; k < w.size(); ++k) {
          int v = 0;
          if (w[k] == "sizes") {
            // Takes numbers up to the first word that is not one, such as "width", and leaves that
            // word to the outer loop. k rests on the last number because the for statement moves
            // it on.
            while (k + 1 < w.size() && ParseNumber(w[k + 1], &v)) {
              if (v != 25 && v != 43 && v != 50) {
                return fail(line_no, "sizes are 25, 43 and 50");
              }
              screen.sizes.push_back(v);
              ++k;
            }
            if (screen.sizes.empty())
              return fail(line_no, "sizes without a size");
          } else if (w[k] == "width" && k + 1 < w.size() &&
                     ParseNumber(w[k + 1], &v) && v >= 1 && v <= kMaxWidth) {
            screen.width = v;
            ++k;
          } else {
            return fail(line_no, "unknown word \"" + w[k] + "\"");
          }
        }
        in = In::kScreen;
      } else if (w[0] == "block" && w.size() >= 2) {
        raw = Block{Lower(w[1]), ""};
        join = "\r\n";
        for (size_t k = 2; k < w.size(); ++k) {
          if (w[k] == "join" && k + 1 < w.size()) {
            const std::string j = w[++k];
            if (j == "crlf") {
              join = "\r\n";
            } else if (j == "lf") {
              join = "\n";
            } else if (j == "none") {
              join.clear();
            } else {
              return fail(line_no, "join is crlf, lf or none");
            }
          } else {
            return fail(line_no, "unknown word \"" + w[k] + "\"");
          }
        }
        in = In::kBlock;
      } else if (IsForm(w[0])) {
        form_head = w;
        form_lines.clear();
        in = In::kForm;
      } else {
        return fail(line_no, "expected \"screen NAME\" or \"block NAME\"");
      }
      continue;
    }

    // Compared with the whole line before any decoding, so an indented "@end" closes nothing. Raw
    // blocks know no "@@"; there "\x40end" gives the text "@end".
    if (line == "@end") {
      if (in == In::kScreen) {
        if (!next_repeat.empty()) return fail(line_no, "@repeat before @end");
        if (!FinishScreen(screen, blocks, &reason)) {
          return fail(open_line, reason);
        }
      } else if (in == In::kForm) {
        Block b;
        if (!FormBlock(form_head, form_lines, &b, &reason)) {
          return fail(open_line, reason);
        }
        const std::string why = CheckBlock(b);
        if (!why.empty()) return fail(open_line, why);
        blocks->push_back(std::move(b));
      } else {
        const std::string why = CheckBlock(raw);
        if (!why.empty()) return fail(open_line, why);
        blocks->push_back(raw);
      }
      in = In::kNothing;
      continue;
    }

    if (in == In::kForm) {
      if (line.starts_with("@#")) continue;
      // Drops one "@", so that "@@end" stands for the text "@end".
      if (line.starts_with("@@")) line.remove_prefix(1);
      form_lines.emplace_back(line);
      continue;
    }
    if (in == In::kBlock) {
      if (!RawLine(line, &raw.payload, &reason)) return fail(line_no, reason);
      // The join follows the last line too: "a" and "b" under join lf give "a\nb\n".
      raw.payload += join;
      continue;
    }

    // A screen row or a directive.
    if (line.starts_with("@#")) continue;
    if (line.starts_with("@repeat")) {
      const std::vector<std::string> w = Words(line);
      if (screen.sizes.empty()) {
        return fail(line_no, "@repeat needs a screen with sizes");
      }
      for (size_t k = 1; k < w.size(); ++k) {
        const size_t eq = w[k].find('=');
        int size = 0;
        int count = 0;
        if (eq == std::string::npos ||
            !ParseNumber(w[k].substr(0, eq), &size) ||
            !ParseNumber(w[k].substr(eq + 1), &count) || count > 50) {
          return fail(line_no, "@repeat takes HEIGHT=COUNT");
        }
        bool listed = false;
        for (int s : screen.sizes) listed = listed || s == size;
        if (!listed)
          return fail(line_no, "@repeat names a height not in sizes");
        // Several @repeat lines before one row are merged; a height named twice keeps its last
        // count.
        next_repeat[size] = count;
      }
      continue;
    }
    if (line.starts_with("@@")) {
      line.remove_prefix(1);
    } else if (line.starts_with("@")) {
      return fail(line_no, "unknown directive");
    }
    SourceRow row;
    if (!RowToCells(line, &row.cells, &row.width, &reason)) {
      return fail(line_no, reason);
    }
    row.repeat = std::move(next_repeat);
    // A moved-from map has unspecified contents. Without the clear, old counts could reach the
    // next row or trip the check at "@end".
    next_repeat.clear();
    screen.rows.push_back(std::move(row));
  }
  if (in != In::kNothing) return fail(open_line, "no @end");
  return true;
}

// Gives the rows as a screen section holds them, without head line and "@end"; the size goes into
// an "@#" comment. The length bytes are not read, and a payload with too few cells gives just the
// rows it has.
std::string ScreenToText(std::string_view payload) {
  if (payload.size() < 4) return "";
  const int width = static_cast<uint8_t>(payload[2]);
  const int height = static_cast<uint8_t>(payload[3]);
  std::string_view cells = payload.substr(4);
  std::string out = "@# width " + std::to_string(width) + " height " +
                    std::to_string(height) + "\n";
  size_t i = 0;
  for (int r = 0; r < height && i < cells.size(); ++r) {
    // Doubled only when the row starts with the cell itself; behind a colour code the line starts
    // with "|" and cannot be taken for a directive.
    if (cells[i] == '@') out.push_back('@');  // not a directive
    for (int c = 0; c < width && i < cells.size(); ++c) {
      // Codes take no column. They are read in front of a cell, so one that JoinRows carried over
      // a row end shows up at the start of the next row.
      while (i + 2 < cells.size() && cells[i] == '|' &&
             IsColourCode(cells[i + 1], cells[i + 2])) {
        out.append(cells.substr(i, 3));
        i += 3;
      }
      // The codes just copied may have been the last bytes of the payload.
      if (i >= cells.size()) break;
      const auto b = static_cast<uint8_t>(cells[i++]);
      AppendUtf8(b == 255 ? kTransparentMark : Cp437ToUnicode(b), &out);
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace vx2::rescomp
