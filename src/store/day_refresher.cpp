/*
 * Keeps a recording day up to date while it is still being written, by polling directories in
 * passes that run apart from the owner of the recordings. SetWatch replaces the watched slots and
 * bumps a generation. RefreshOnce copies that state under mutex_, does its directory and header
 * reads unlocked, and writes back its slot states and updates only if the generation is unchanged.
 * Each slot's state remembers the day files it knows, the newest one's name and its last header,
 * so a pass reports only new files and changed headers. The owner collects results with the Take
 * calls and merges them with MergeDayFile and MergeSecondFlags.
 */
#include "store/day_refresher.h"

#include <algorithm>
#include <chrono>
#include <tuple>
#include <utility>

#include "platform/dir_list.h"

namespace {

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // The whole string when there is no slash.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Seconds of the day of a file's start from its name (prefix + HHMMSS), as
// LoadFileEntry reads it; -1 when the name has no such digits.
int StartOfName(const std::string& name) {
  if (name.size() < 7) return -1;
  int v[3];
  for (int i = 0; i < 3; ++i) {
    // Characters 1-6 hold the digits; a one-letter prefix then 103015 gives 10 * 3600 + 30 * 60 +
    // 15 = 37815. The values are not range-checked.
    const char a = name[1 + 2 * i], b = name[2 + 2 * i];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    v[i] = (a - '0') * 10 + (b - '0');
  }
  return v[0] * 3600 + v[1] * 60 + v[2];
}

// Whether file `a` starts after file `b`; ties go to the later in the day's
// file order.
bool StartsLater(const std::string& a, const std::string& b) {
  const int sa = StartOfName(a), sb = StartOfName(b);
  if (sa != sb) return sa > sb;
  // Names without start digits get -1 and so count as earliest.
  return DayFileNameLess(b, a);
}

}  // namespace

DayRefresher::DayRefresher(Today today) : today_(std::move(today)) {}

DayRefresher::~DayRefresher() { Stop(); }

void DayRefresher::SetWatch(RefreshWatch watch) {
  // Read before the lock so the clock callback never runs under mutex_.
  const Instant today = today_();
  std::lock_guard<std::mutex> lock(mutex_);
  // A pass that copied the old watch sees another generation at its end and drops its results.
  ++generation_;
  root_ = std::move(watch.root);
  day_ = watch.day;
  dayLoaded_ = watch.dayLoaded;
  slots_.clear();
  for (RefreshSlot& s : watch.cameras) {
    SlotState state;
    // An empty Instant matches no date, so the first pass checks a slot whose months lack today.
    state.monthsCheckedFor = s.monthsHaveToday ? today : Instant{};
    state.watch = std::move(s);
    slots_.push_back(std::move(state));
  }
  fileUpdates_.clear();
  monthUpdates_.clear();
  live_ = dayLoaded_ && SameDate(day_, today);
}

bool DayRefresher::RefreshOnce() {
  std::lock_guard<std::mutex> pass(passMutex_);
  std::string root;
  Instant day;
  bool dayLoaded = false;
  std::vector<SlotState> slots;
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    root = root_;
    day = day_;
    dayLoaded = dayLoaded_;
    slots = slots_;
    generation = generation_;
  }
  const Instant today = today_();
  const bool live = dayLoaded && SameDate(day, today);

  std::vector<DayFilesUpdate> fileUpdates;
  std::vector<MonthsUpdate> monthUpdates;
  SlotRecordings scratch;
  for (SlotState& state : slots) {
    const RefreshSlot& w = state.watch;
    // A camera that starts recording today (or a new date) marks the calendar.
    if (!SameDate(state.monthsCheckedFor, today)) {
      // Listed again each pass until the list marks today; monthsCheckedFor then stops the listing
      // for this date.
      ListRecordedMonths(root, w.cameraDir, scratch);
      if (MonthsMarkDay(scratch.months, today)) {
        state.monthsCheckedFor = today;
        monthUpdates.push_back(MonthsUpdate{w.slot, std::move(scratch.months)});
        // Cleared after the move so the reused scratch starts empty for the next slot.
        scratch.months.clear();
      }
    }
    if (!live) continue;
    DayFilesUpdate update;
    update.slot = w.slot;
    RefreshSlotFiles(DayDirectoryPath(root, w.cameraDir, day), day, state, update);
    if (!update.files.empty()) fileUpdates.push_back(std::move(update));
  }

  std::lock_guard<std::mutex> lock(mutex_);
  if (generation != generation_) return false;  // the watch changed meanwhile
  slots_ = std::move(slots);
  live_ = live;
  for (auto& u : fileUpdates) {
    // A later pass's headers supersede an earlier one's still pending.
    auto it = std::find_if(fileUpdates_.begin(), fileUpdates_.end(), [&](const DayFilesUpdate& p) { return p.slot == u.slot; });
    if (it == fileUpdates_.end()) {
      fileUpdates_.push_back(std::move(u));
    } else {
      // Appended after the earlier entries, so merging them in order with MergeDayFile leaves the
      // later header on the file.
      for (auto& e : u.files) it->files.push_back(std::move(e));
    }
  }
  for (auto& u : monthUpdates) monthUpdates_.push_back(std::move(u));
  // Also true for updates left by earlier passes and not taken yet.
  return !fileUpdates_.empty() || !monthUpdates_.empty();
}

void DayRefresher::RefreshSlotFiles(const std::string& dayDir, const Instant& day, SlotState& state,
                                    DayFilesUpdate& update) {
  RefreshSlot& w = state.watch;
  std::vector<DirEntry> entries;
  ListDirectory(dayDir, entries);
  std::vector<RecordingFileEntry> found;
  for (const DirEntry& e : entries) {
    if (e.isDirectory || !IsRecordingFileName(e.name)) continue;
    // Known files are skipped here; only the newest ones are read again below.
    if (std::find(w.knownFiles.begin(), w.knownFiles.end(), e.name) != w.knownFiles.end()) continue;
    // A file whose header is not written whole yet is tried again next pass.
    auto entry = LoadFileEntry(dayDir + "/" + e.name, day, e.name);
    if (!entry) continue;
    w.knownFiles.push_back(e.name);
    state.headers[e.name] = entry->header;
    found.push_back(std::move(*entry));
  }

  // The newest file is the one being written; the one that was newest before
  // a new file appeared gets its last writes read once more.
  std::string newest;
  for (const std::string& name : w.knownFiles)
    if (newest.empty() || StartsLater(name, newest)) newest = name;
  std::vector<std::string> reread;
  if (!newest.empty()) reread.push_back(newest);
  if (!state.newest.empty() && state.newest != newest) reread.push_back(state.newest);
  state.newest = newest;

  for (RecordingFileEntry& e : found) update.files.push_back(std::move(e));
  for (const std::string& name : reread) {
    auto entry = LoadFileEntry(dayDir + "/" + name, day, name);
    if (!entry) continue;  // cut or gone: keep the header we have
    auto it = state.headers.find(name);
    // An unchanged header is not reported; a file found in this pass was just stored, so its
    // re-read matches unless its header changed in between.
    if (it != state.headers.end() && it->second == entry->header) continue;
    state.headers[name] = entry->header;
    auto listed = std::find_if(update.files.begin(), update.files.end(),
                               [&](const RecordingFileEntry& f) { return FileNameOf(f.path) == name; });
    if (listed != update.files.end()) {
      // Already in this update as a new file: only its header is replaced, so it is not listed
      // twice.
      listed->header = entry->header;
    } else {
      update.files.push_back(std::move(*entry));
    }
  }
  // Only the files still re-read keep their header here.
  for (auto it = state.headers.begin(); it != state.headers.end();)
    it = (it->first == newest) ? std::next(it) : state.headers.erase(it);
}

void DayRefresher::Start(Notify notify, int periodMs) {
  // Any running thread is ended first, so one runs at a time.
  Stop();
  {
    std::lock_guard<std::mutex> lock(threadMutex_);
    stop_ = false;
  }
  // The thread captures this; Stop, which the destructor also runs, joins it before the object
  // goes.
  thread_ = std::thread([this, notify = std::move(notify), periodMs] { ThreadBody(notify, periodMs); });
}

void DayRefresher::Stop() {
  {
    std::lock_guard<std::mutex> lock(threadMutex_);
    stop_ = true;
  }
  threadCv_.notify_all();
  // A second Stop does nothing more, since a joined thread is no longer joinable.
  if (thread_.joinable()) thread_.join();
}

void DayRefresher::ThreadBody(Notify notify, int periodMs) {
  std::unique_lock<std::mutex> lock(threadMutex_);
  while (!stop_) {
    // The lock is released during the pass and the notification, so Stop can set the flag
    // meanwhile.
    lock.unlock();
    const bool updated = RefreshOnce();
    if (updated && notify) notify();
    lock.lock();
    // Waits up to the period; the predicate ends the wait as soon as Stop sets the flag.
    threadCv_.wait_for(lock, std::chrono::milliseconds(periodMs), [this] { return stop_; });
  }
}

std::vector<DayFilesUpdate> DayRefresher::TakeFileUpdates() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Leaves the pending list empty for the next pass.
  return std::exchange(fileUpdates_, {});
}

std::vector<MonthsUpdate> DayRefresher::TakeMonthUpdates() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(monthUpdates_, {});
}

void MergeDayFile(std::vector<RecordingFileEntry>& dayFiles, SlotFrameBuffer& frame, RecordingFileEntry entry) {
  const std::string name = FileNameOf(entry.path);
  for (RecordingFileEntry& known : dayFiles) {
    if (known.path == entry.path) {
      known.header = entry.header;
      return;
    }
  }
  // upper_bound puts a new file after existing files whose names are not greater, keeping name
  // order.
  const auto at = std::upper_bound(dayFiles.begin(), dayFiles.end(), name,
                                   [](const std::string& n, const RecordingFileEntry& f) {
                                     return DayFileNameLess(n, FileNameOf(f.path));
                                   });
  const int index = static_cast<int>(at - dayFiles.begin());
  dayFiles.insert(at, std::move(entry));
  // Example: with fileIndex 2, an insert at 1 or 2 moves it to 3; an insert at 3 leaves it at 2.
  if (frame.fileIndex >= index) ++frame.fileIndex;
}

void MergeSecondFlags(std::vector<uint16_t>& dayMap, const RecordingFileEntry& entry) {
  // Needs a full day map and an hour 0-23; for hour 5 the loop ORs into entries 18000 to 21599.
  if (dayMap.size() < static_cast<size_t>(kSecondsPerDay) || entry.start.wHour > 23) return;
  const int base = entry.start.wHour * 3600;
  for (int i = 0; i < 3600; ++i) dayMap[base + i] |= entry.SecondFlags(i);
}

std::vector<std::string> DayFileNames(const std::vector<RecordingFileEntry>& dayFiles) {
  std::vector<std::string> names;
  names.reserve(dayFiles.size());
  for (const auto& f : dayFiles) names.push_back(FileNameOf(f.path));
  return names;
}
