/*
 * Runs one batch of indexed jobs at a time on lazily started worker threads plus the caller. Run
 * publishes the job and count under mutex_, bumps run_ and wakes the workers. Each thread then
 * takes indexes from next_ in WorkLocked until they run out, while the caller waits until
 * finished_ equals count_. Each worker remembers the last run it saw, so a finished run does not
 * wake it again.
 */
#include "playback/decode_pool.h"

#include <algorithm>
#include <system_error>

CDecodePool::CDecodePool(int threads)
    : threads_(threads > 0 ? threads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()))) {}

CDecodePool::~CDecodePool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  workCv_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void CDecodePool::Run(int count, const std::function<void(int)>& job) {
  if (count <= 0) return;
  // A single job or a single-thread pool runs inline, without locks or workers.
  if (count == 1 || threads_ == 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  std::lock_guard<std::mutex> run(runMutex_);
  std::unique_lock<std::mutex> lock(mutex_);
  // Start the workers this run can use; a thread that cannot be started
  // leaves the work to the ones there are (the caller always works).
  const size_t wanted = static_cast<size_t>(std::min(count, threads_) - 1);
  while (workers_.size() < wanted) {
    try {
      workers_.emplace_back([this] { WorkerLoop(); });
    } catch (const std::system_error&) {
      break;
    }
  }
  job_ = &job;
  count_ = count;
  next_ = 0;
  finished_ = 0;
  ++run_;
  workCv_.notify_all();
  WorkLocked(lock);
  doneCv_.wait(lock, [this] { return finished_ == count_; });
  // Cleared so a worker that wakes late finds no job to take.
  job_ = nullptr;
}

void CDecodePool::WorkLocked(std::unique_lock<std::mutex>& lock) {
  while (job_ != nullptr && next_ < count_) {
    const int index = next_++;
    const std::function<void(int)>* job = job_;
    lock.unlock();
    (*job)(index);
    lock.lock();
    if (++finished_ == count_) doneCv_.notify_all();
  }
}

void CDecodePool::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  uint64_t seen = 0;
  while (true) {
    workCv_.wait(lock, [&] { return stop_ || (run_ != seen && job_ != nullptr); });
    if (stop_) return;
    seen = run_;
    WorkLocked(lock);
  }
}
