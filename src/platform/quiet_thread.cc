#include "platform/quiet_thread.h"

#include <pthread.h>
#include <signal.h>

#include <utility>

namespace vx2 {

std::thread QuietThread(std::function<void()> body) {
  // The new thread takes the mask of the one that starts it.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  struct Restore {
    sigset_t* mask;
    ~Restore() { pthread_sigmask(SIG_SETMASK, mask, nullptr); }
  } restore{&before};
  return std::thread(std::move(body));
}

}  // namespace vx2
