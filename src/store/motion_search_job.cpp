/*
 * Runs one motion search on a worker thread and shares a heap MotionSearchControl with it; the
 * owner cancels the run and reads its progress counters through that control.
 */
#include "store/motion_search_job.h"

#include <algorithm>
#include <utility>

CMotionSearchJob::~CMotionSearchJob() {
  Cancel();
  Wait();
}

void CMotionSearchJob::Start(MotionSearchRequest request, DoneCallback onDone) {
  Cancel();
  Wait();
  // This is replaced only after the join above, so no earlier thread still holds a raw pointer to
  // the old control when it is freed.
  control_ = std::make_unique<MotionSearchControl>();
  MotionSearchControl* control = control_.get();
  thread_ = std::thread([request = std::move(request), onDone = std::move(onDone), control]() {
    MotionSearchResult result = CMotionSearch::Run(request, control);
    if (onDone) onDone(std::move(result));
  });
}

void CMotionSearchJob::Cancel() {
  if (control_) control_->cancel.store(true);
}

void CMotionSearchJob::Wait() {
  if (thread_.joinable()) thread_.join();
}

double CMotionSearchJob::Progress() const {
  if (!control_) return 0;
  const int total = control_->secondsTotal.load();
  const int done = control_->secondsDone.load();
  return total > 0 ? std::min(1.0, static_cast<double>(done) / total) : 0.0;
}
