// Jobs on one file (writes) carried out on a thread of their own, one at
// a time and in the order they were started, so that the code that asked
// for them goes on meanwhile: the pre-scan fills the item index faster
// than the file system takes it in. The bytes of a job must stay as they
// are until it is over.
#ifndef VX2_PLATFORM_FILE_WORKER_H_
#define VX2_PLATFORM_FILE_WORKER_H_

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vx2 {

class FileWorker {
 public:
  // A job returns an error number (0: none).
  using Job = std::function<int()>;

  FileWorker() = default;
  FileWorker(const FileWorker&) = delete;
  FileWorker& operator=(const FileWorker&) = delete;
  // Waits for the job in hand.
  ~FileWorker();

  // Waits for the job in hand, then starts this one.
  void Start(Job job);
  // Waits for the job in hand.
  void Settle();
  // The first error of a job that no call has taken yet; 0 when none.
  int TakeError();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;  // the thread: a job to do, or stop
  std::condition_variable done_;  // the caller: the job is over
  std::thread thread_;
  Job job_;
  bool busy_ = false;  // a job is to do or under way
  bool stop_ = false;
  int error_ = 0;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_FILE_WORKER_H_
