/*
 * Passes one job at a time to a background thread through a single slot guarded by mutex_. Start
 * fills the slot and sets busy_; Run takes the job, and clearing busy_ afterwards releases whoever
 * waits on done_.
 */
#include "platform/file_worker.h"

#include <system_error>
#include <utility>

#include "platform/quiet_thread.h"

namespace vx2 {

FileWorker::~FileWorker() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !busy_; });
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void FileWorker::Start(Job job) {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return !busy_; });
  if (!thread_.joinable()) {
    try {
      thread_ = QuietThread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: the job is done at once.
      const int e = job();
      if (error_ == 0) error_ = e;
      return;
    }
  }
  job_ = std::move(job);
  busy_ = true;
  lock.unlock();
  wake_.notify_one();
}

void FileWorker::Settle() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return !busy_; });
}

// Does not wait, so call Settle first to include the job under way.
int FileWorker::TakeError() {
  std::lock_guard<std::mutex> lock(mutex_);
  const int error = error_;
  error_ = 0;
  return error;
}

void FileWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || busy_; });
    if (!busy_) return;  // stopped with nothing to do
    Job job = std::move(job_);
    // busy_ stays true while unlocked: Start still waits, but TakeError need not.
    lock.unlock();
    const int e = job();
    lock.lock();
    // Jobs returning 5, then 7, leave 5 until it is taken.
    if (error_ == 0) error_ = e;
    busy_ = false;
    done_.notify_all();
  }
}

}  // namespace vx2
