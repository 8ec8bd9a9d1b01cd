// What one repair of the pre-scan's recovery did to the packet, as the
// recovery itself knows it: for a caller that reports the damage without
// reading the packet back. Positions count from 1.
#ifndef VX2_PACKET_REPAIR_H_
#define VX2_PACKET_REPAIR_H_

#include <cstdint>
#include <optional>

namespace vx2 {

// An item the pre-scan had taken as valid, which a repair blanks.
struct GivenUpItem {
  int32_t number = 0;    // in the item index
  int64_t position = 0;  // of its header
  int64_t size = 0;      // as its header claimed it
  uint16_t main_type = 0;
  uint16_t minor_type = 0;
  bool was_blanked = false;  // filler already: nothing of value is lost
};

struct Repair {
  enum class Kind {
    // Bytes before the first item: too few for a header, left as they are.
    kSkip,
    // The bytes became a blanked item of their own.
    kBlank,
    // Too few bytes for a header: the item before them became a blanked
    // item that takes them in.
    kBlankPrevious,
    // The item before them claimed a stretch that holds items valid on
    // their own and runs over them: it became a blanked item up to the
    // first of those items, which are kept.
    kGiveUpPrevious,
    // Nothing valid follows: the rest of the file became one blanked item.
    kTruncate,
    // The bytes before the first item, left as they are, would not lead
    // the next pre-scan of the repaired packet to the same first item (a
    // header a repair wrote later makes another one pass there): they and
    // the first item became one blanked item, so that the repair is final.
    kBlankFirst,
  };
  Kind kind = Kind::kSkip;
  // The damaged bytes: from `from` up to (not including) `to`, where the
  // next item starts (the end of the file + 1 for kTruncate). For
  // kGiveUpPrevious they are the given-up item's bytes up to the first
  // item kept.
  int64_t from = 0;
  int64_t to = 0;
  // The blanked item that covers them (0 for kSkip) and where its header
  // went: at `from`, or for the item before them at that item's position,
  // or at position 1 when the bytes before the first item are taken in.
  int32_t item = 0;
  int64_t blanked_at = 0;
  // kTruncate: the bytes the file grew by to hold the blanked header whole.
  int64_t grows_by = 0;
  // The item taken before that the repair blanked (kBlankPrevious,
  // kGiveUpPrevious, kBlankFirst).
  std::optional<GivenUpItem> given_up;
};

}  // namespace vx2

#endif  // VX2_PACKET_REPAIR_H_
