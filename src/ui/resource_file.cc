#include "ui/resource_file.h"

#include <algorithm>
#include <string_view>

#include "files/file_access.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/exit.h"
#include "ui/screens.h"

// Set by the build: the copy installed with the program and the one the
// build compiled.
#ifndef VX2_INSTALLED_GUI_BIN
#define VX2_INSTALLED_GUI_BIN ""
#endif
#ifndef VX2_BUILT_GUI_BIN
#define VX2_BUILT_GUI_BIN ""
#endif

namespace vx2 {

namespace {

constexpr std::string_view kFileName = "VEXA2GUI.BIN";

// File layout, positions counted from 1.
constexpr int64_t kCountAt = 9;   // N, signed 16-bit
constexpr int64_t kIndexAt = 11;  // the first 34-byte index entry
constexpr size_t kEntrySize = 34;
constexpr size_t kEntryPosition = 0;  // 32-bit block position
constexpr size_t kEntryName = 4;      // 30 name bytes
constexpr size_t kNameSize = 30;

// Screen block payload, after the block's length byte and name.
constexpr size_t kScreenLength = 0;  // n, 16-bit: the bytes after it
constexpr size_t kScreenWidth = 2;
constexpr size_t kScreenHeight = 3;
constexpr int kMaxScreenLength = 16000;
constexpr int kMaxWidth = 80;
constexpr int kMaxHeight = 50;

constexpr std::string_view kScreenPrefix = "scr_data_";
constexpr std::string_view kKinds[] = {"help_index",  "help_text_",
                                       "help_topic_", "pdm_data_",
                                       "pdm_index",   "scr_data_"};

constexpr uint8_t kTransparent = 255;  // leaves the cell under it

// The colours of a "|" code: foreground "a".."p" (0..15) or "A".."P"
// (16..31, blinking), background "a".."h" or "A".."H" (0..7).
bool ColourLetters(char fore, char back, int* fg, int* bg) {
  if (fore >= 'a' && fore <= 'p') {
    *fg = fore - 'a';
  } else if (fore >= 'A' && fore <= 'P') {
    *fg = fore - 'A' + 16;
  } else {
    return false;
  }
  if (back >= 'a' && back <= 'h') {
    *bg = back - 'a';
  } else if (back >= 'A' && back <= 'H') {
    *bg = back - 'A';
  } else {
    return false;
  }
  return true;
}

enum class Verdict { kGood, kCorrupt, kWrongVersion };

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  const size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

// A stored index name cut at its first NUL.
std::string_view CutAtNul(std::string_view stored) {
  return stored.substr(0, std::min(stored.find('\0'), stored.size()));
}

// The name an index entry is searched and sorted by.
std::string EntryKey(const std::string& stored) {
  return Lower(Trim(CutAtNul(stored)));
}

// Reads n bytes at a 1-based position into *out; false when the file does
// not hold them all. A failing read goes to the error report.
bool ReadAt(App& app, int16_t fn, int64_t position, size_t n, std::string* out,
            std::string_view operation) {
  out->clear();
  OpenFile* f = FFile(app, fn);
  if (f == nullptr) return false;
  int e = f->Seek(position);
  if (e == err::kNone) e = f->ReadChars(n, out);
  if (e != err::kNone && e != err::kInputPastEnd) ErrLog(app, e, operation);
  if (out->size() > n) out->resize(n);
  return e == err::kNone && out->size() == n;
}

uint8_t Byte(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]);
}
const uint8_t* Bytes(const std::string& s, size_t at) {
  return reinterpret_cast<const uint8_t*>(s.data()) + at;
}

// The checks of one index entry and the block it points to.
Verdict CheckEntry(App& app, int16_t fn, int64_t length,
                   const ResourceEntry& entry) {
  const int64_t pos = entry.position;
  if (pos < 1 || pos > length) return Verdict::kCorrupt;
  std::string lb;
  std::string block_name;
  if (!ReadAt(app, fn, pos, 1, &lb, "LoadATable")) return Verdict::kCorrupt;
  const size_t name_length = Byte(lb, 0);
  if (!ReadAt(app, fn, pos + 1, name_length, &block_name, "LoadATable")) {
    return Verdict::kCorrupt;
  }
  std::string stored(CutAtNul(entry.name));
  while (!stored.empty() && stored.back() == ' ') stored.pop_back();
  const std::string name = Lower(stored);
  if (name != Lower(block_name)) return Verdict::kCorrupt;
  if (std::none_of(std::begin(kKinds), std::end(kKinds),
                   [&](std::string_view k) { return name.starts_with(k); })) {
    return Verdict::kWrongVersion;
  }
  if (!name.starts_with(kScreenPrefix)) return Verdict::kGood;

  const int64_t payload_at = pos + 1 + static_cast<int64_t>(name_length);
  std::string head;
  if (!ReadAt(app, fn, payload_at, 4, &head, "LoadATable")) {
    return Verdict::kCorrupt;
  }
  const int n = GetU16(Bytes(head, kScreenLength));
  const int width = Byte(head, kScreenWidth);
  const int height = Byte(head, kScreenHeight);
  if (n < 1 || n > kMaxScreenLength) return Verdict::kCorrupt;
  if (width < 1 || width > kMaxWidth) return Verdict::kCorrupt;
  if (height < 1 || height > kMaxHeight) return Verdict::kCorrupt;
  // A block cut short by a damaged file would paint garbage later.
  if (payload_at + 2 + n - 1 > length) return Verdict::kCorrupt;
  const size_t len = name.size();
  if (len >= 2 && name[len - 2] >= '0' && name[len - 2] <= '9' &&
      name[len - 1] >= '0' && name[len - 1] <= '9') {
    const int limit = (name[len - 2] - '0') * 10 + (name[len - 1] - '0');
    if (height > limit) return Verdict::kCorrupt;
  }
  return Verdict::kGood;
}

// Reads and checks the whole index of the open file.
Verdict ReadIndex(App& app, int16_t fn, std::vector<ResourceEntry>* entries) {
  OpenFile* f = FFile(app, fn);
  int64_t length = 0;
  if (f == nullptr) return Verdict::kCorrupt;
  const int e = f->Length(&length);
  if (e != err::kNone) {
    ErrLog(app, e, "LoadATable");
    return Verdict::kCorrupt;
  }
  std::string count;
  if (!ReadAt(app, fn, kCountAt, 2, &count, "LoadATable")) {
    return Verdict::kCorrupt;
  }
  const int n = GetI16(Bytes(count, 0));
  if (n < 0) return Verdict::kCorrupt;
  std::string index;
  if (!ReadAt(app, fn, kIndexAt, kEntrySize * static_cast<size_t>(n), &index,
              "LoadATable")) {
    return Verdict::kCorrupt;
  }
  for (int i = 0; i < n; ++i) {
    const size_t at = kEntrySize * static_cast<size_t>(i);
    ResourceEntry entry;
    entry.position = GetI32(Bytes(index, at + kEntryPosition));
    entry.name = index.substr(at + kEntryName, kNameSize);
    const Verdict v = CheckEntry(app, fn, length, entry);
    if (v != Verdict::kGood) return v;
    entries->push_back(std::move(entry));
  }
  return Verdict::kGood;
}

[[noreturn]] void Refuse(App& app, Verdict v) {
  ConsoleLine(
      app, std::string("\aError: ") + std::string(kFileName) +
               " appears to be corrupt" +
               (v == Verdict::kWrongVersion ? " or an incorrect version" : "") +
               "!  Exiting...");
  // A resource file the program cannot use ends the start as a failure.
  ExitProg(app, false, kExitFailure);
}

}  // namespace

std::vector<std::string> InstalledResourceFiles() {
  std::vector<std::string> files;
  for (const char* path : {VX2_INSTALLED_GUI_BIN, VX2_BUILT_GUI_BIN}) {
    if (*path != '\0') files.emplace_back(path);
  }
  return files;
}

std::vector<std::string> ResourceFileCandidates(const App& app) {
  std::vector<std::string> files = {app.start.start_dir + "/" +
                                    std::string(kFileName)};
  files.insert(files.end(), app.gui.installed.begin(), app.gui.installed.end());
  return files;
}

void LoadATable(App& app) {
  const std::vector<std::string> candidates = ResourceFileCandidates(app);
  std::string path;
  for (const std::string& c : candidates) {
    path = app.sys.fs.Resolve(c);
    if (!path.empty()) break;
  }
  ConsoleLine(app, "\xFE Reading " + (path.empty() ? candidates[0] : path));
  const int16_t fn = path.empty() ? 0 : FOpen(app, "I", path, 0, true);
  if (fn == 0) {
    ConsoleLine(app,
                "\aError: Unable to locate or open " + candidates[0] + "!");
    for (int16_t i = 1; i <= FileTable::kMaxFiles; ++i) FClose(app, i);
    EndProgram(kExitFailure);
  }
  std::vector<ResourceEntry> entries(1);
  const Verdict v = ReadIndex(app, fn, &entries);
  FClose(app, fn);
  if (v != Verdict::kGood) Refuse(app, v);
  // Sorted by the same key the search compares, so that a stored name in
  // upper case or padded with blanks is still found.
  std::sort(entries.begin() + 1, entries.end(),
            [](const ResourceEntry& a, const ResourceEntry& b) {
              return EntryKey(a.name) < EntryKey(b.name);
            });
  app.gui.entries = std::move(entries);
  app.gui.path = path;
}

int32_t FindBlock(App& app, const std::string& name) {
  const std::string wanted = Lower(name);
  const std::vector<ResourceEntry>& e = app.gui.entries;
  if (wanted.empty() || e.size() < 2) return 0;
  int low = 1;
  int high = static_cast<int>(e.size()) - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const std::string key = EntryKey(e[static_cast<size_t>(mid)].name);
    if (wanted == key) return e[static_cast<size_t>(mid)].position;
    if (wanted < key) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  return 0;
}

std::string GetGUI(App& app, const std::string& screen) {
  const std::string key = std::string(kScreenPrefix) + Lower(Trim(screen));
  const int32_t pos = FindBlock(app, key);
  if (pos == 0) return "";
  const int16_t fn = FOpen(app, "I", app.gui.path, 0, true);
  if (fn == 0) return "";
  std::string payload;
  std::string lb;
  std::string name;
  std::string nb;
  if (ReadAt(app, fn, pos, 1, &lb, "GetGUI") &&
      ReadAt(app, fn, pos + 1, Byte(lb, 0), &name, "GetGUI") && name == key &&
      ReadAt(app, fn, pos + 1 + Byte(lb, 0), 2, &nb, "GetGUI")) {
    const size_t n = GetU16(Bytes(nb, 0));
    // A file changed since start-up may hold less: paint what is there.
    if (n >= 2) ReadAt(app, fn, pos + 3 + Byte(lb, 0), n, &payload, "GetGUI");
  }
  FClose(app, fn);
  return payload;
}

void ShowGUI(App& app, int row, int col, const std::string& screen) {
  const std::string payload = !screen.empty() && screen[0] == '\0'
                                  ? screen.substr(1)
                                  : GetGUI(app, Lower(screen));
  if (payload.size() < 2) return;
  CellScreen& s = app.sys.screen;
  const int width = Byte(payload, 0);
  const int height = Byte(payload, 1);
  size_t i = 2;
  int r = row;
  int c = col;
  for (; r < row + height; ++r) {
    for (c = col; c < col + width; ++c) {
      // "|" + foreground + background sets the colour and takes no cell.
      int fg = 0;
      int bg = 0;
      while (i + 2 < payload.size() && payload[i] == '|' &&
             ColourLetters(payload[i + 1], payload[i + 2], &fg, &bg)) {
        s.SetColor(fg, bg);
        i += 3;
      }
      if (i >= payload.size()) {
        s.Locate(r, c);
        return;
      }
      // Cells are set one by one: a block reaching past column 80 is cut
      // there, never wrapped onto the next row.
      const uint8_t ch = Byte(payload, i++);
      if (ch != kTransparent) s.Set(r, c, Cell{ch, s.Attr()});
    }
  }
  s.Locate(r - 1, c);
}

}  // namespace vx2
