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
  std::string cells;
  int width = 0;
  std::map<int, int> repeat;  // height -> count; absent = once
};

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
      out += pending;
      pending.clear();
      out.push_back(c[i++]);
    }
    if (row->width < width) {
      out += pending;
      pending.clear();
      out.append(static_cast<size_t>(width - row->width), ' ');
    }
  }
  return out;
}

bool FinishScreen(const Screen& s, std::vector<Block>* blocks,
                  std::string* reason) {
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
  if (sizes.empty()) sizes.push_back(0);
  for (int size : sizes) {
    std::vector<const SourceRow*> rows;
    for (const SourceRow& r : s.rows) {
      auto it = r.repeat.find(size);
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

bool RawLine(std::string_view line, std::string* out, std::string* reason) {
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\\') {
      if (i + 1 < line.size() && line[i + 1] == '\\') {
        out->push_back('\\');
        i += 2;
        continue;
      }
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

}  // namespace

bool IsColourCode(char a, char b) {
  return ((a >= 'a' && a <= 'p') || (a >= 'A' && a <= 'P')) &&
         ((b >= 'a' && b <= 'h') || (b >= 'A' && b <= 'H'));
}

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
  enum class In { kNothing, kScreen, kBlock } in = In::kNothing;
  Screen screen;
  Block raw;
  std::string join;
  std::map<int, int> next_repeat;
  int line_no = 0;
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
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (last && line.empty()) break;

    if (in == In::kNothing) {
      const std::vector<std::string> w = Words(line);
      if (w.empty() || w[0][0] == '#') continue;
      open_line = line_no;
      if (w[0] == "screen" && w.size() >= 2) {
        screen = Screen{Lower(w[1]), {}, 0, {}};
        next_repeat.clear();
        for (size_t k = 2; k < w.size(); ++k) {
          int v = 0;
          if (w[k] == "sizes") {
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
      } else {
        return fail(line_no, "expected \"screen NAME\" or \"block NAME\"");
      }
      continue;
    }

    if (line == "@end") {
      if (in == In::kScreen) {
        if (!next_repeat.empty()) return fail(line_no, "@repeat before @end");
        if (!FinishScreen(screen, blocks, &reason)) {
          return fail(open_line, reason);
        }
      } else {
        const std::string why = CheckBlock(raw);
        if (!why.empty()) return fail(open_line, why);
        blocks->push_back(raw);
      }
      in = In::kNothing;
      continue;
    }

    if (in == In::kBlock) {
      if (!RawLine(line, &raw.payload, &reason)) return fail(line_no, reason);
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
    next_repeat.clear();
    screen.rows.push_back(std::move(row));
  }
  if (in != In::kNothing) return fail(open_line, "no @end");
  return true;
}

std::string ScreenToText(std::string_view payload) {
  if (payload.size() < 4) return "";
  const int width = static_cast<uint8_t>(payload[2]);
  const int height = static_cast<uint8_t>(payload[3]);
  std::string_view cells = payload.substr(4);
  std::string out = "@# width " + std::to_string(width) + " height " +
                    std::to_string(height) + "\n";
  size_t i = 0;
  for (int r = 0; r < height && i < cells.size(); ++r) {
    if (cells[i] == '@') out.push_back('@');  // not a directive
    for (int c = 0; c < width && i < cells.size(); ++c) {
      while (i + 2 < cells.size() && cells[i] == '|' &&
             IsColourCode(cells[i + 1], cells[i + 2])) {
        out.append(cells.substr(i, 3));
        i += 3;
      }
      if (i >= cells.size()) break;
      const auto b = static_cast<uint8_t>(cells[i++]);
      AppendUtf8(b == 255 ? kTransparentMark : Cp437ToUnicode(b), &out);
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace vx2::rescomp
