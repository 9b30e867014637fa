#pragma once
// Follows a day that is still being recorded. While the selected day is
// today (by the local clock), each pass re-reads the header of the newest
// file of every watched slot and looks for new files in the slot's day
// directory; it also looks for today's day directory of a camera whose month
// list does not mark today yet (so the calendar learns of a new day). The
// passes do the blocking file work on their own thread (or on the caller's,
// for tests and tools); what they find is handed over by value and merged by
// the thread that owns the slot's recordings (MergeDayFile).
//
// Threads: SetWatch and the Take* calls may come from any thread; a pass runs
// on the refresher's thread or the caller's, one at a time. mutex_ guards the
// watch, the pending updates and the generation; passMutex_ serialises passes.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/instant.h"
#include "store/month_data.h"
#include "store/recording_file.h"
#include "store/slot_recordings.h"

// One bound slot to watch.
struct RefreshSlot {
  int slot = 0;
  std::string cameraDir;                // the slot's camera directory name
  std::vector<std::string> knownFiles;  // file names of the day's files it holds
  bool monthsHaveToday = false;         // its month list marks today's date
};

struct RefreshWatch {
  std::string root;  // recording root (a DOS path, as the configuration gives it)
  Instant day;       // the selected day
  bool dayLoaded = false;
  std::vector<RefreshSlot> cameras;  // the bound slots
};

// New files of a slot's day and newer headers of files it has.
struct DayFilesUpdate {
  int slot = 0;
  std::vector<RecordingFileEntry> files;
};

// A slot's month list, read again because it now marks today.
struct MonthsUpdate {
  int slot = 0;
  MonthList months;
};

class DayRefresher {
 public:
  using Today = std::function<Instant()>;
  using Notify = std::function<void()>;

  // `today` gives the local date (the local clock unless tests give another).
  explicit DayRefresher(Today today = LocalNow);
  ~DayRefresher();
  DayRefresher(const DayRefresher&) = delete;
  DayRefresher& operator=(const DayRefresher&) = delete;

  // What to watch from now on; updates still pending from the previous watch
  // are dropped, and a pass under way gives nothing.
  void SetWatch(RefreshWatch watch);
  // One pass over the watched slots (blocking file reads). True when it left
  // updates to take.
  bool RefreshOnce();
  // A thread that runs a pass every `periodMs` and calls `notify` (on that
  // thread) after a pass that left updates. Stop ends it; so does the
  // destructor.
  void Start(Notify notify, int periodMs = 1000);
  void Stop();

  // Whether the watched day is loaded and is today's date. Any thread.
  bool DayIsLive() const { return live_.load(); }
  std::vector<DayFilesUpdate> TakeFileUpdates();
  std::vector<MonthsUpdate> TakeMonthUpdates();

 private:
  // What a pass keeps of one slot between passes.
  struct SlotState {
    RefreshSlot watch;
    std::map<std::string, std::array<uint8_t, kRurHeaderSize>> headers;  // by file name, as last read
    std::string newest;  // name of the newest file
    Instant monthsCheckedFor;  // date whose day directory was last found (monthsHaveToday)
  };

  void ThreadBody(Notify notify, int periodMs);
  void RefreshSlotFiles(const std::string& dayDir, const Instant& day, SlotState& state,
                        DayFilesUpdate& update);

  const Today today_;
  std::mutex passMutex_;  // held for a whole pass

  mutable std::mutex mutex_;
  // Guarded by mutex_: written by SetWatch and, at the end of a pass whose
  // generation is still current, by the pass.
  std::string root_;
  Instant day_;
  bool dayLoaded_ = false;
  std::vector<SlotState> slots_;
  uint64_t generation_ = 0;
  std::vector<DayFilesUpdate> fileUpdates_;
  std::vector<MonthsUpdate> monthUpdates_;

  // Written by SetWatch and by each pass; read by the playback thread.
  std::atomic<bool> live_{false};

  // The thread: started and stopped by the owner's thread; stop_ is set by
  // Stop and read by the thread under threadMutex_.
  std::thread thread_;
  std::mutex threadMutex_;
  std::condition_variable threadCv_;
  bool stop_ = false;
};

// Merges `entry` into a slot's day files: a file the slot has gets the newer
// header, a new one is inserted in name order (the order the day's files are
// searched in), and the frame buffer's file index follows the move. Owner
// thread of the recordings.
void MergeDayFile(std::vector<RecordingFileEntry>& dayFiles, SlotFrameBuffer& frame, RecordingFileEntry entry);
// ORs the file's second table into the day map at the file's hour.
void MergeSecondFlags(std::vector<uint16_t>& dayMap, const RecordingFileEntry& entry);
// The names of the day's files (without directory).
std::vector<std::string> DayFileNames(const std::vector<RecordingFileEntry>& dayFiles);
