/*
 * Adds a cached zone offset to the UTC time, asking the C library for a new offset only outside
 * the cached minute.
 */
#include "platform/system_clock.h"

#include <time.h>

namespace vx2 {
namespace {

constexpr int64_t kMinuteMs = 60000;

int64_t UtcNowMs() {
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  // Rounds down where / rounds toward zero: -1 by 1000 gives 0 - 1 = -1.
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

int64_t UtcOffsetMs(int64_t utc_ms) {
  const time_t secs = static_cast<time_t>(FloorDiv(utc_ms, 1000));
  struct tm local;
  if (::localtime_r(&secs, &local) == nullptr) return 0;
  return static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

int64_t SystemClock::NowMs() {
  const int64_t utc = UtcNowMs();
  // Both bounds start at 0, an empty range, so the first call looks the offset up.
  if (utc < valid_from_ms_ || utc >= valid_until_ms_) {
    offset_ms_ = UtcOffsetMs(utc);
    valid_from_ms_ = FloorDiv(utc, kMinuteMs) * kMinuteMs;
    valid_until_ms_ = valid_from_ms_ + kMinuteMs;
  }
  return utc + offset_ms_;
}

}  // namespace vx2
