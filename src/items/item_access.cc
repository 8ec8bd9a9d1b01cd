#include "items/item_access.h"

#include <algorithm>
#include <cstring>

#include "files/file_access.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"

namespace vx2 {
namespace {

constexpr int kSubtypeBytes = 8;

// The read errors that only mean "this item cannot be read now"; every
// other one goes to the error report.
bool IsQuietReadError(int e) {
  return e == err::kBadFileMode || e == err::kFileAlreadyOpen ||
         e == err::kBadRecordNumber || e == err::kPermissionDenied;
}

bool ReadFailed(App& app, int e) {
  if (!IsQuietReadError(e)) ErrLog(app, e, "GetItem");
  return false;
}

// Reads n bytes at a position; a read that finds fewer bytes than asked for
// fails unless `short_ok`.
int ReadAt(OpenFile& file, int64_t position, void* buf, size_t n,
           bool short_ok) {
  size_t got = 0;
  const int e = file.Get(position, buf, n, &got);
  if (e != err::kNone) return e;
  if (got < n && !short_ok) return err::kInputPastEnd;
  return err::kNone;
}

// Whether items of a main type have a subtype.
bool HasSubtype(uint32_t type) {
  return type == 3 || type == 5 || (type >= 16 && type <= 19) || type == 26;
}

// The subtype name stored at the start of the text: up to the first zero
// byte, trailing blanks removed.
std::string StoredSubtype(const uint8_t* bytes) {
  size_t n = 0;
  while (n < kSubtypeBytes && bytes[n] != 0) ++n;
  while (n > 0 && bytes[n - 1] == ' ') --n;
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

// Reads an item's header, list and the subtype bytes after the list into
// `head`; the subtype bytes may run past the end of the file.
int ReadHead(OpenFile& packet, int64_t position, std::vector<uint8_t>& head) {
  head.resize(kHeaderSize);
  if (const int e = ReadAt(packet, position, head.data(), kHeaderSize, false);
      e != err::kNone) {
    return e;
  }
  const int count = std::max<int>(0, GetI16(head.data() + 12));
  const size_t list = 2 * static_cast<size_t>(count);
  head.resize(kHeaderSize + list + kSubtypeBytes);
  if (list > 0) {
    if (const int e = ReadAt(packet, position + kHeaderSize,
                             head.data() + kHeaderSize, list, false);
        e != err::kNone) {
      return e;
    }
  }
  return ReadAt(packet, position + kHeaderSize + static_cast<int64_t>(list),
                head.data() + kHeaderSize + list, kSubtypeBytes, true);
}

// The kept head of item n, read with its block when it is first wanted;
// nullptr when it is not kept.
const uint8_t* CachedHead(App& app, int32_t n) {
  OpenPacket& pkt = app.pkt;
  ItemHeads& heads = pkt.heads;
  // Kept heads belong to the packet file and the index they were read
  // with; closing the packet empties the index.
  if (heads.packet_fn != pkt.packet_fn || pkt.index.empty()) {
    heads.Clear();
    heads.packet_fn = pkt.packet_fn;
  }
  const bool step = n == heads.last_read + 1 || n == heads.last_read - 1;
  heads.last_read = n;
  if (const uint8_t* head = heads.Find(n)) return head;
  if (heads.Loaded(n)) return nullptr;
  // A jump reads only its item; a walk or a step reads the block it has
  // come to. A block that cannot be read leaves the item to the file
  // reads, which report what went wrong.
  if (!step) return heads.ReadOne(app, n);
  if (heads.Load(app, n) != err::kNone) return nullptr;
  return heads.Find(n);
}

}  // namespace

std::string ItemSubtype(const ItemHeader& header, const uint8_t* after_list) {
  // The subtype of sub-board traffic.
  const uint32_t type = header.main_type;
  if (type == 3 || type == 5) return std::to_string(header.minor_type);
  if (HasSubtype(type)) {
    if (type < 26 && header.minor_type != 0) {
      return std::to_string(header.minor_type);
    }
    return StoredSubtype(after_list);
  }
  return std::string();
}

void WidenHeader(CurrentItem& item) {
  const ItemHeader& h = item.header;
  item.to_node = h.to_node;
  item.to_user = h.to_user;
  item.from_node = h.from_node;
  item.from_user = h.from_user;
  item.main_type = h.main_type;
  item.minor_type = h.minor_type;
  item.method = h.method;
  item.dest_count = h.dest_count;
  item.stamp = static_cast<int32_t>(h.stamp);
  item.text_length = h.text_length;
}

int ReadIndex(App& app, int32_t n, IndexRecord* record) {
  const OpenPacket& pkt = app.pkt;
  if (n < 1 || n > pkt.item_count) return err::kBadRecordNumber;
  const size_t offset = static_cast<size_t>(n - 1) * kIndexRecordSize;
  if (offset + kIndexRecordSize <= pkt.index.size()) {
    *record = IndexRecord::Decode(pkt.index.data() + offset);
    return err::kNone;
  }
  OpenFile* file = FFile(app, pkt.index_fn);
  if (file == nullptr) return err::kBadFileNameOrNumber;
  uint8_t bytes[kIndexRecordSize];
  if (const int e = file->GetRecord(n, bytes); e != err::kNone) return e;
  *record = IndexRecord::Decode(bytes);
  return err::kNone;
}

int WriteIndex(App& app, int32_t n, const IndexRecord& record) {
  OpenPacket& pkt = app.pkt;
  if (n < 1) return err::kBadRecordNumber;
  OpenFile* file = FFile(app, pkt.index_fn);
  if (file == nullptr) return err::kBadFileNameOrNumber;
  const auto bytes = record.Bytes();
  if (const int e = file->PutRecord(n, bytes.data()); e != err::kNone) {
    return e;
  }
  const size_t offset = static_cast<size_t>(n - 1) * kIndexRecordSize;
  if (offset + kIndexRecordSize <= pkt.index.size()) {
    std::memcpy(pkt.index.data() + offset, bytes.data(), bytes.size());
  } else if (offset == pkt.index.size()) {
    pkt.index.insert(pkt.index.end(), bytes.begin(), bytes.end());
  }
  return err::kNone;
}

uint32_t OnlyDestination(const ItemHeader& header, const uint8_t* list,
                         uint32_t host_node) {
  // A one-entry list naming node 0 still leaves a destination.
  if (header.dest_count == 1) {
    if (const uint16_t only = GetU16(list); only != 0) return only;
  }
  return header.to_node != 0 ? header.to_node : host_node;
}

void DecodeHead(const uint8_t* head, uint32_t host_node, CurrentItem& item) {
  std::memcpy(item.header_bytes.data(), head, kHeaderSize);
  // The record's fields are filled from the bytes one by one; see
  // ItemHeader::Decode.
  ItemHeader::Decode(head, &item.header);
  const int count = item.header.dest_count > 0 ? item.header.dest_count : 0;
  const uint8_t* list = head + kHeaderSize;
  const uint8_t* after_list = list + 2 * count;
  WidenHeader(item);
  if (item.to_node == 0) item.to_node = host_node;

  const uint32_t type = item.main_type;
  // Most items have no subtype: no text is made for them.
  if (HasSubtype(type)) {
    item.subtype = ItemSubtype(item.header, after_list);
  } else {
    item.subtype.clear();
  }

  // The destinations; a blanked item has none.
  item.dests.resize(1);
  item.dests[0] = 0;
  if (type != kBlankedType) {
    if (count <= 1) {
      item.to_node = OnlyDestination(item.header, list, host_node);
      item.dests[0] = static_cast<uint16_t>(item.to_node);
    } else {
      item.dests.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) item.dests[i] = GetU16(list + 2 * i);
    }
  }
}

namespace {

// GetItem's first half: the index record of item n into the current item
// record. False (after the report) when it cannot be read.
bool TakeRecord(App& app, int32_t& n) {
  OpenPacket& pkt = app.pkt;
  CurrentItem& item = app.item;
  if (n == 0) {
    n = 1;
    pkt.current = 1;
  }
  if (FFile(app, pkt.packet_fn) == nullptr ||
      FFile(app, pkt.index_fn) == nullptr) {
    return false;
  }

  // The index record, decoded from where it was read rather than from the
  // copy just written (see ItemHeader::Decode).
  const size_t offset = static_cast<size_t>(n - 1) * kIndexRecordSize;
  const uint8_t* record = item.index_bytes.data();
  if (n >= 1 && n <= pkt.item_count &&
      offset + kIndexRecordSize <= pkt.index.size()) {
    record = pkt.index.data() + offset;
    std::memcpy(item.index_bytes.data(), record, kIndexRecordSize);
  } else if (n < 1) {
    return ReadFailed(app, err::kBadRecordNumber);
  } else if (const int e = FFile(app, pkt.index_fn)
                               ->GetRecord(n, item.index_bytes.data());
             e != err::kNone) {
    return ReadFailed(app, e);
  }
  IndexRecord::Decode(record, &item.index);
  // A record past the end of the index reads as zeros: no item there.
  if (item.index.position < 1) return ReadFailed(app, err::kBadRecordNumber);
  return true;
}

}  // namespace

bool GetItem(App& app, int32_t n) {
  if (!TakeRecord(app, n)) return false;
  OpenPacket& pkt = app.pkt;
  CurrentItem& item = app.item;
  // The header, the destination list and the subtype bytes after it: kept
  // in memory once read, else read from the file.
  const uint8_t* head = CachedHead(app, n);
  if (head == nullptr) {
    if (const int e = ReadHead(*FFile(app, pkt.packet_fn), item.index.position,
                               item.list_bytes);
        e != err::kNone) {
      return ReadFailed(app, e);
    }
    head = item.list_bytes.data();
  }
  DecodeHead(head, pkt.host_node, item);
  return true;
}

const uint8_t* KeptHead(App& app, int32_t n) {
  const OpenPacket& pkt = app.pkt;
  const size_t offset = static_cast<size_t>(n - 1) * kIndexRecordSize;
  // Where GetItem would fail or read the index file, it is left to do so.
  if (n < 1 || n > pkt.item_count ||
      offset + kIndexRecordSize > pkt.index.size() ||
      GetI32(pkt.index.data() + offset) < 1 ||
      FFile(app, pkt.packet_fn) == nullptr ||
      FFile(app, pkt.index_fn) == nullptr) {
    return nullptr;
  }
  return CachedHead(app, n);
}

bool GetItemWithHead(App& app, int32_t n, const uint8_t* head) {
  if (!TakeRecord(app, n)) return false;
  DecodeHead(head, app.pkt.host_node, app.item);
  return true;
}

}  // namespace vx2
