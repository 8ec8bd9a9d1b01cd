#include "platform/file_worker.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <vector>

namespace vx2 {
namespace {

// Jobs run one after the other in the order they were started; the first
// error that no call has taken comes back once.
TEST(FileWorkerTest, JobsRunInOrderAndTheirFirstErrorComesBackOnce) {
  FileWorker w;
  std::vector<int> done;
  for (int i = 0; i < 100; ++i) {
    w.Start([&done, i] {
      done.push_back(i);
      return i == 40 ? 61 : i == 41 ? 57 : 0;
    });
  }
  w.Settle();
  std::vector<int> want;
  for (int i = 0; i < 100; ++i) want.push_back(i);
  EXPECT_EQ(done, want);
  EXPECT_EQ(w.TakeError(), 61);
  EXPECT_EQ(w.TakeError(), 0);
}

// A signal for the program (a resize, an end, a hang-up) never lands on
// the worker's thread, where it would not interrupt the wait for a key.
TEST(FileWorkerTest, TheThreadTakesNoSignal) {
  FileWorker w;
  sigset_t seen;
  sigemptyset(&seen);
  w.Start([&seen] {
    pthread_sigmask(SIG_BLOCK, nullptr, &seen);
    return 0;
  });
  w.Settle();
  for (int sig : {SIGWINCH, SIGTERM, SIGHUP, SIGINT}) {
    EXPECT_EQ(sigismember(&seen, sig), 1) << sig;
  }
  // The thread that started it keeps its own mask.
  sigset_t mine;
  pthread_sigmask(SIG_BLOCK, nullptr, &mine);
  EXPECT_EQ(sigismember(&mine, SIGWINCH), 0);
}

}  // namespace
}  // namespace vx2
