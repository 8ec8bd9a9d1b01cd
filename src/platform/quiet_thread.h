// A helper thread that no signal reaches. The resize, end and hang-up
// signals must interrupt the main thread's wait for a key (their handlers
// are installed without SA_RESTART for it); one handled on a helper
// thread would leave that wait running to its end.
#ifndef VX2_PLATFORM_QUIET_THREAD_H_
#define VX2_PLATFORM_QUIET_THREAD_H_

#include <functional>
#include <thread>

namespace vx2 {

// Starts `body` on a new thread with every signal blocked; throws
// std::system_error as std::thread does when no thread can be started.
std::thread QuietThread(std::function<void()> body);

}  // namespace vx2

#endif  // VX2_PLATFORM_QUIET_THREAD_H_
