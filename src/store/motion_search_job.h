#pragma once
// One motion search running in the background for a window: started, watched
// through its progress, cancelled, and handed back by value when done.
//
//   job.Start(request, [](MotionSearchResult r) { post r to the owner's thread });
//   job.Progress();  // 0-1, from any thread
//   job.Cancel();    // returns at once; the callback still comes, cancelled set
//
// The callback runs on the job's thread. Destroying the job cancels and joins
// it, which takes at most one frame's work per worker.
#include <functional>
#include <memory>
#include <thread>

#include "store/motion_search.h"

class CMotionSearchJob {
 public:
  using DoneCallback = std::function<void(MotionSearchResult)>;

  CMotionSearchJob() = default;
  ~CMotionSearchJob();
  CMotionSearchJob(const CMotionSearchJob&) = delete;
  CMotionSearchJob& operator=(const CMotionSearchJob&) = delete;

  // Cancels and joins a search still running, then starts this one.
  void Start(MotionSearchRequest request, DoneCallback onDone);
  void Cancel();
  // Waits for the running search, if any, to end.
  void Wait();
  // Share of the span's recorded seconds searched so far, 0-1.
  double Progress() const;

 private:
  std::thread thread_;  // started and joined by the owner's thread only
  // Created by Start before the thread starts; the thread reads and writes its
  // atomics, the owner reads them and sets `cancel`.
  std::unique_ptr<MotionSearchControl> control_;
};
