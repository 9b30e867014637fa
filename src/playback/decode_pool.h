#pragma once
// A small pool of worker threads for one tick's picture decodes. Run() hands
// out job indexes to the workers and to the calling thread, and returns when
// every job is done, so the caller can present the results together. Workers
// start on first use (one fewer than the machine's cores: the caller is the
// last one) and end with the pool.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CDecodePool {
 public:
  // `threads`: how many threads work on a Run, the caller included; 0 for
  // the number of cores.
  explicit CDecodePool(int threads = 0);
  ~CDecodePool();
  CDecodePool(const CDecodePool&) = delete;
  CDecodePool& operator=(const CDecodePool&) = delete;

  // Calls job(0) ... job(count - 1), each once, spread over the workers and
  // the calling thread; returns when all have returned. One Run at a time:
  // a second caller waits for the first. Jobs must not throw.
  void Run(int count, const std::function<void(int)>& job);
  int Threads() const { return threads_; }

 private:
  void WorkerLoop();
  // Takes job indexes of the current run until none is left; mutex_ held on
  // entry and exit.
  void WorkLocked(std::unique_lock<std::mutex>& lock);

  const int threads_;
  std::mutex runMutex_;  // one Run at a time; taken before mutex_

  // All below guarded by mutex_. Written by Run (the caller's thread) and by
  // the workers as they take and finish jobs.
  std::mutex mutex_;
  std::condition_variable workCv_;  // a run started, or the pool ends
  std::condition_variable doneCv_;  // a job of the current run finished
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  int next_ = 0;      // next job index to hand out
  int finished_ = 0;  // jobs of the current run that returned
  uint64_t run_ = 0;  // number of the current run
  bool stop_ = false;
  std::vector<std::thread> workers_;  // started by Run, joined by the destructor
};
