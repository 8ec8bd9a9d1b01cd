// The real clock: local wall time in milliseconds. Cheap enough to be read
// once per item in a scan of a million items: the offset from UTC is
// looked up again only when a new minute begins (so a change of summer
// time or of the zone is seen within a minute) or the time steps back.
#ifndef VX2_PLATFORM_SYSTEM_CLOCK_H_
#define VX2_PLATFORM_SYSTEM_CLOCK_H_

#include <cstdint>

#include "platform/clock.h"

namespace vx2 {

class SystemClock : public Clock {
 public:
  int64_t NowMs() override;

 private:
  int64_t offset_ms_ = 0;
  int64_t valid_from_ms_ = 0;  // UTC range in which offset_ms_ holds
  int64_t valid_until_ms_ = 0;
};

// The local time's offset from UTC at a UTC instant, in milliseconds.
int64_t UtcOffsetMs(int64_t utc_ms);

}  // namespace vx2

#endif  // VX2_PLATFORM_SYSTEM_CLOCK_H_
