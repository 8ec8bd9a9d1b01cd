#include "netdata/node_database.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "items/helpers.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/keyboard.h"
#include "ui/main_screen_layout.h"
#include "ui/screens.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace ms = main_screen;

// Records read per system call: the whole list of a big network costs a
// few dozen reads.
constexpr int kBlockRecords = 1024;
constexpr double kErrorPause = 15;

constexpr char kErrorPrefix[] = "\aError: ";
constexpr char kCorrupt[] = " appears to be corrupt!";

void ShowError(App& app, const std::string& text) {
  Message(app, 1, kErrorPrefix + text);
  Message(app, 2, "Press any key...");
  Delay(app, kErrorPause, true);
}

// The node file is only ever read: it is opened for input, so that it gets
// a shared lock and the network software may go on reading it meanwhile.
int16_t OpenNodeFile(App& app, const std::string& dir) {
  return FOpen(app, "I", dir + kNodeFileName, kNodeRecordSize, true);
}

// The checked record count of an open node file; -2 when its length
// cannot be read (reported under `operation`). A file that is no node list
// of this system is reported (`name` in front of the file's name) and gives
// kCorruptNodeFile or kTooManyNodes.
int CheckedCount(App& app, int16_t fn, const char* operation,
                 const std::string& name) {
  int64_t length = 0;
  const int e = FFile(app, fn)->Length(&length);
  if (e != err::kNone) {
    ErrLog(app, e, operation);
    return -2;
  }
  const int count = NodeRecordCount(length);
  if (count == kCorruptNodeFile) {
    ShowError(app, name + kNodeFileName + kCorrupt);
  } else if (count == kTooManyNodes) {
    // Not damaged: more nodes than the list can number.
    ShowError(app, name + kNodeFileName + " has " +
                       std::to_string(length / kNodeRecordSize) +
                       " nodes (at most " + std::to_string(kMaxNodes) + ")!");
  }
  return count;
}

// Reads records first..first+count-1 into buf (68 bytes each).
int ReadRecords(App& app, int16_t fn, int first, int count, uint8_t* buf) {
  return FFile(app, fn)->Get(
      static_cast<int64_t>(first - 1) * kNodeRecordSize + 1, buf,
      static_cast<size_t>(count) * kNodeRecordSize);
}

NodeEntry EntryOf(const uint8_t* record) {
  NodeEntry entry;
  entry.node = GetU16(record + 0);
  std::memcpy(entry.name.data(), record + 15, entry.name.size());
  entry.next_hop = GetU16(record + 60);
  entry.hops = GetI16(record + 62);
  return entry;
}

// Shell sort of entries 1..count by unsigned node number: the gap starts at
// count / 2 and is halved after each pass. An entry is taken out and the
// ones a gap below it move up while they are not smaller, so equal node
// numbers may change their order.
void SortNodes(std::vector<NodeEntry>& entries) {
  const int count = static_cast<int>(entries.size()) - 1;
  for (int gap = count / 2; gap > 0; gap /= 2) {
    for (int i = gap + 1; i <= count; ++i) {
      const NodeEntry taken = entries[static_cast<size_t>(i)];
      int j = i;
      while (j - gap >= 1 &&
             entries[static_cast<size_t>(j - gap)].node >= taken.node) {
        entries[static_cast<size_t>(j)] = entries[static_cast<size_t>(j - gap)];
        j -= gap;
      }
      entries[static_cast<size_t>(j)] = taken;
    }
  }
}

// Reads every record into the list; false after a read error (reported).
bool LoadRecords(App& app, int16_t fn, int count, bool* out_of_order) {
  NodeList& nodes = app.nodes;
  nodes.entries.assign(static_cast<size_t>(count) + 1, NodeEntry{});
  std::vector<uint8_t> block(static_cast<size_t>(kBlockRecords) *
                             kNodeRecordSize);
  const int progress_row = MidRow(app.scr, ms::kProgressRow);
  int shown = -1;  // the half percent last painted
  uint16_t before = 0;
  *out_of_order = false;
  for (int first = 1; first <= count; first += kBlockRecords) {
    const int n = std::min(kBlockRecords, count - first + 1);
    const int e = ReadRecords(app, fn, first, n, block.data());
    if (e != err::kNone) {
      ErrLog(app, e, "ReadNet");
      return false;
    }
    for (int k = 0; k < n; ++k) {
      const int i = first + k;
      // A key typed meanwhile is only checked for a break; the clock runs.
      GetKey(app, kKeyPoll);
      // The bar changes only every half percent: paint it only then.
      const double fraction = static_cast<double>(i) / count;
      const int half_pct = static_cast<int>(std::floor(fraction * 200.0));
      if (half_pct != shown) {
        ShowPct(app, progress_row, ms::kProgressCol, fraction);
        shown = half_pct;
      }
      const NodeEntry entry = EntryOf(block.data() + k * kNodeRecordSize);
      if (entry.node < before) *out_of_order = true;
      before = entry.node;
      nodes.entries[static_cast<size_t>(i)] = entry;
    }
  }
  return true;
}

}  // namespace

std::string NodeRecord::Phone() const {
  return CFix(std::string_view(phone.data(), phone.size()));
}

std::string NodeRecord::Name() const {
  return CFix(std::string_view(name.data(), name.size()));
}

NodeRecord NodeRecord::Decode(const uint8_t* bytes) {
  NodeRecord r;
  r.node = GetU16(bytes + 0);
  std::memcpy(r.phone.data(), bytes + 2, r.phone.size());
  std::memcpy(r.name.data(), bytes + 15, r.name.size());
  r.group = bytes[55];
  r.speed = GetU16(bytes + 56);
  r.flags = GetU16(bytes + 58);
  r.next_hop = GetU16(bytes + 60);
  r.hops = GetI16(bytes + 62);
  r.routing = GetU32(bytes + 64);
  return r;
}

int NodeRecordCount(int64_t length) {
  if (length < 0) return kCorruptNodeFile;
  const int64_t whole = length / kNodeRecordSize;
  const int64_t rest = length % kNodeRecordSize;
  // Rounded to the nearest, a half to the even neighbour.
  const bool up = 2 * rest > kNodeRecordSize ||
                  (2 * rest == kNodeRecordSize && whole % 2 == 1);
  if (up) return kCorruptNodeFile;
  // More records than the list can number is no node list of this system.
  if (whole > kMaxNodes) return kTooManyNodes;
  return static_cast<int>(whole);
}

std::string NetworkPrefix(const std::string& net_name) {
  return net_name.empty() ? std::string() : net_name + " ";
}

bool ReadNet(App& app, const std::string& dir) {
  NodeList& nodes = app.nodes;
  const std::string prefix = NetworkPrefix(app.pkt.net_name);
  const int16_t fn = OpenNodeFile(app, dir);
  if (fn == 0) {
    ShowError(app, "Unable to open " + prefix + kNodeFileName + "!");
    return false;
  }
  try {
    const int count = CheckedCount(app, fn, "ReadNet", prefix);
    if (count < 0) {
      FClose(app, fn);
      return false;
    }
    nodes.dir = dir;
    nodes.net_name = app.pkt.net_name;
    Message(app, 1, "Reading " + prefix + kNodeFileName);
    Message(app, 2, "");
    bool out_of_order = false;
    const bool read = LoadRecords(app, fn, count, &out_of_order);
    FClose(app, fn);
    if (!read) {
      nodes.Reset();
      return false;
    }
    if (out_of_order) {
      Message(app, 1, "Sorting " + prefix + "node number data");
      SortNodes(nodes.entries);
    }
    return true;
  } catch (const std::bad_alloc&) {
    FClose(app, fn);
    nodes.Reset();
    ErrLog(app, err::kOutOfMemory, "ReadNet");
    return false;
  }
}

int FindNode(const App& app, uint32_t node) {
  const NodeList& nodes = app.nodes;
  if (node == 0 || !nodes.Loaded()) return 0;
  int low = 0;
  int high = nodes.Count();
  int found = 0;
  do {
    const int middle = (high + low) / 2;
    const uint32_t here = nodes.entries[static_cast<size_t>(middle)].node;
    if (node == here) {
      found = middle;
    } else if (node < here) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  } while (found == 0 && low <= high);
  return found;
}

bool ReadNodeRecord(App& app, int index, NodeRecord* out, bool* reloaded) {
  *out = NodeRecord{};
  if (reloaded != nullptr) *reloaded = false;
  NodeList& nodes = app.nodes;
  const std::string dir = nodes.dir;
  const int16_t fn = OpenNodeFile(app, dir);
  if (fn == 0) {
    ShowError(app, std::string("Unable to open ") + kNodeFileName + "!");
    return false;
  }
  const int count = CheckedCount(app, fn, "ReadNodeRecord", "");
  if (count < 0) {
    FClose(app, fn);
    return false;
  }
  if (count != nodes.Count()) {
    // The file changed since the list was loaded.
    FClose(app, fn);
    if (!ReadNet(app, dir)) {
      ShowError(app, "Unable to update internal node data list!");
      return false;
    }
    if (reloaded != nullptr) *reloaded = true;
    return false;
  }
  if (index < 1 || index > nodes.Count()) {
    FClose(app, fn);
    return false;
  }
  const uint16_t wanted = nodes.entries[static_cast<size_t>(index)].node;
  uint8_t record[kNodeRecordSize];
  int e = ReadRecords(app, fn, index, 1, record);
  if (e == err::kNone && GetU16(record) == wanted) {
    *out = NodeRecord::Decode(record);
    FClose(app, fn);
    return true;
  }
  // The order of the file changed: look for the node from the start.
  std::vector<uint8_t> block(static_cast<size_t>(kBlockRecords) *
                             kNodeRecordSize);
  for (int first = 1; e == err::kNone && first <= count;
       first += kBlockRecords) {
    const int n = std::min(kBlockRecords, count - first + 1);
    e = ReadRecords(app, fn, first, n, block.data());
    for (int k = 0; e == err::kNone && k < n; ++k) {
      const uint8_t* at = block.data() + k * kNodeRecordSize;
      if (GetU16(at) == wanted) {
        *out = NodeRecord::Decode(at);
        FClose(app, fn);
        return true;
      }
    }
  }
  FClose(app, fn);
  if (e != err::kNone) {
    ErrLog(app, e, "ReadNodeRecord");
    return false;
  }
  return true;  // no record carries the node: all zeros
}

bool LoadNodeData(App& app) {
  const std::string prefix = NetworkPrefix(app.pkt.net_name);
  if (app.start.lomem) {
    Message(app, 1,
            std::string("/LOMEM") + " used - not loading " + kNodeFileName);
    Delay(app, 5, true);  // the notice stands for up to 5 seconds
    return true;
  }
  const std::string& alt = app.start.alt_path;
  if (!alt.empty()) {
    // Without a node list there the program goes on without node data.
    if (app.sys.fs.Resolve(alt + kNodeFileName).empty()) {
      app.nodes.Reset();
    } else {
      ReadNet(app, alt);
    }
    return true;
  }
  const auto& nets = app.lists.nets;
  const int net = app.lists.cur_net;
  const std::string dir = net >= 0 && static_cast<size_t>(net) < nets.size()
                              ? nets[static_cast<size_t>(net)].dir
                              : std::string();
  if (ReadNet(app, dir) && app.nodes.Loaded()) return true;
  ShowError(app, "Unable to read " + prefix + "network data!");
  return false;
}

bool NodeDataOrPopUp(App& app) {
  if (app.start.lomem) {
    PopUp(app, "lomemused");
    return false;
  }
  if (!app.nodes.Loaded()) {
    PopUp(app, "nonet");
    return false;
  }
  return true;
}

}  // namespace vx2
