// Walks over many items (a search, the ranges of the tag menu, the mass
// marks of the browser, of the packet summary and of the item selection
// list, the count of nonexistent nodes): the keyboard is polled every few
// items, which keeps the clock and the break keys alive, and the walk
// learns when its progress is due, at most once per terminal refresh.
// Between two looks the clock is not even read, so an item costs the walk
// nothing but its own work.
#ifndef VX2_UI_WALK_POLL_H_
#define VX2_UI_WALK_POLL_H_

#include <cstdint>
#include <type_traits>

#include "ui/keyboard.h"

namespace vx2 {

struct App;

class WalkPoll {
 public:
  // Items between two looks at the keyboard and the clock.
  static constexpr int kItemsPerLook = 32;

  explicit WalkPoll(App& app) : app_(app) {}

  // Called once per item, before its work. Polls the keyboard without
  // waiting (the key is not wanted) every kItemsPerLook items; true when
  // the walk should draw its progress now. A walk shorter than that takes
  // no time to speak of and only draws its end.
  bool Next() {
    if (--until_look_ > 0) return false;
    until_look_ = kItemsPerLook;
    GetKey(app_, kKeyPoll);
    return ProgressDue(app_);
  }

 private:
  App& app_;
  int until_look_ = kItemsPerLook;
};

// Visits the items from `from` to `to`, downwards when `from` is the
// larger, polling as WalkPoll does. Both ends are visited. A visit that
// returns bool ends the walk with false; WalkRange then returns false.
// `progress(done)` gets the number of items visited so far when WalkPoll
// says the progress is due, and the whole range once at the end of a walk
// that its visit did not end.
template <typename Visit, typename Progress>
bool WalkRange(App& app, int32_t from, int32_t to, Visit visit,
               Progress progress) {
  WalkPoll poll(app);
  const int32_t step = from <= to ? 1 : -1;
  int64_t done = 0;
  for (int32_t i = from;; i += step) {
    if (poll.Next()) progress(done);
    if constexpr (std::is_same_v<decltype(visit(i)), bool>) {
      if (!visit(i)) return false;
    } else {
      visit(i);
    }
    ++done;
    if (i == to) break;
  }
  progress(done);
  return true;
}

// The same without progress.
template <typename Visit>
bool WalkRange(App& app, int32_t from, int32_t to, Visit visit) {
  return WalkRange(app, from, to, visit, [](int64_t) {});
}

}  // namespace vx2

#endif  // VX2_UI_WALK_POLL_H_
