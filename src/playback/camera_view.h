#pragma once
// The camera view's state without a window: the 64 slots, the page and the
// selected slot, the day, decoding and presenting slot pictures, and the
// playback engine. CCameraViewDlg shows it; tests and rurtool drive it alone.
//
// Locks, always taken in this order: a slot's frame lock (its frame buffer
// and decoder; never taken with any other view lock held), layout lock (slot
// geometry, zoom, page), drawing lock (the display's surfaces), a slot's image
// lock, then one of the display's primary lock and its lock of the pictures
// shown (never both), then a slot's buffer pool lock. The playback thread
// releases the layout lock before it takes the drawing lock.
//
// Only slots on the page are decoded, each at the DCT scale its picture area
// needs, on the decode pool's threads; a slot off the page follows the clock
// by its lookups alone and holds no picture. The display keeps a reference to
// each picture it shows and stretches it into the window when the view
// paints; the buffer comes back to the slot's pool when the display lets go.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "playback/rect.h"
#include "playback/slot_layouter.h"
#include "playback/view_slot.h"
#include "store/day_selection.h"

class CDecodePool;
class CPlaybackEngine;
class DayFollower;
class ICalendarLink;
class IControlPanel;
class ISlotPresenter;
class IViewEvents;
struct ViewGroup;


class CCameraView : public IDaySelectionHost {
 public:
  CCameraView();
  ~CCameraView() override;
  CCameraView(const CCameraView&) = delete;
  CCameraView& operator=(const CCameraView&) = delete;

  // Wiring, before playback starts. None is owned; all may be null.
  void SetPresenter(ISlotPresenter* presenter) { presenter_ = presenter; }
  void SetControlPanel(IControlPanel* panel) { panel_ = panel; }
  void SetViewEvents(IViewEvents* events) { events_ = events; }
  void SetCalendar(ICalendarLink* calendar) { calendar_ = calendar; }
  IViewEvents* ViewEvents() const { return events_; }
  // Recording root; RecordingRootPath() of the configuration until set.
  void SetRootPath(const std::string& root);

  CPlaybackEngine& Engine() { return *engine_; }
  ViewSlot& Slot(int slot) { return *slots_[slot]; }

  // --- layout (UI thread) ---
  std::mutex& LayoutLock() { return layoutLock_; }
  std::mutex& DrawingLock() { return drawingLock_; }
  // Lays the slots out in `client` for the current split mode and page; when
  // the selected slot leaves the page, the page's first slot is selected.
  void Layout(const Rect& client);
  void Relayout();  // again in the last client rectangle
  int SplitMode() const { return splitMode_; }
  // Sets the mode (0-11; others are ignored), keeps the page inside 0-63.
  void SetSplitModeValue(int mode);
  int FirstVisibleSlot() const { return firstVisible_; }
  void SetFirstVisibleSlot(int slot);
  bool IsOnPage(int slot) const;
  int SelectedSlot() const { return selected_.load(); }
  // Makes `slot` selected and tells the control panel. UI thread.
  void SelectSlot(int slot);
  int savedSplitMode = -1;
  int savedFirstVisible = -1;
  // The page start and selection as plain storage, for the main window's
  // saved-mode logic, which sets them before it switches the mode. UI thread.
  int& FirstVisibleSlotRef() { return firstVisible_; }
  std::atomic<int>& SelectedSlotRef() { return selected_; }
  // Sets the mode (0-11; others are ignored), keeps the page inside slots
  // 0-63 and lays out.
  void SetSplitMode(int mode);
  // Page forward and back through the 64 slots by the mode's slot count n,
  // then lay out: forward to f + n, but a page that would run past slot 63
  // ends there, and after that page comes slot 0; back undoes forward (to
  // f - n, or to the multiple of n below an f that is none), and from slot 0
  // goes to the last page.
  void PagePrev();
  void PageNext();
  // Index of the first slot whose non-empty rectangle holds the point, or -1.
  int SlotAt(int x, int y);
  // Brings the page up to date: every slot on it (a non-empty rectangle,
  // whatever the split mode) whose frame buffer holds a frame it has not
  // decoded, or not at the scale its picture area now needs, is decoded from
  // that buffer, on the pool's threads; then every slot of the page whose
  // picture or place changed is presented, in one repaint; slots off the
  // page drop their pictures. Any thread; no view lock held.
  void ShowPage();
  // Presents every slot of the page again (ShowPage).
  void PresentPage() { ShowPage(); }
  // ShowPage for one slot of the page.
  void PresentSlot(int slot);

  // --- binding (UI thread) ---
  // Each stops playback first (the control panel's Stop path), rebuilds the
  // slot's month list and refreshes the calendar. A server index outside
  // g_dbSession's list, or a slot outside 0-63, does nothing; a record whose
  // type is not kUserCameraType leaves the slot unbound. Returns 1 when the
  // slot ends up bound.
  int BindCamera(int slot, int serverIndex, int channel);
  // Channel i to slot first + i for i below count, skipping slots past 63.
  void BindCameraRange(int firstSlot, int serverIndex, int count);
  // A view group's members to slots 0-63 in member order, one slot per
  // channel of a multi-channel member, until the 64 slots are used; one
  // calendar refresh at the end.
  void BindViewGroup(const ViewGroup& group);
  void UnbindSlot(int slot);
  void UnbindAll();
  bool AnySlotBound();
  // The calendar's month index from every slot's month list.
  void RefreshCalendar();
  // The same, but only the calendar's marks change: the selected day stays
  // loaded (used when a camera starts recording a new day).
  void RefreshCalendarMarks();
  // Stops playback through the control panel's Stop path (the engine's own
  // stop without a panel) when it runs.
  void StopIfRunning();
  // StopIfRunning, then false (and kPlaybackNotEndedMessage shown) while the
  // stopped thread has not ended: the slots and the day must not change yet.
  bool StopForChange();

  // Lower-level binding used by the above and by headless tools; the caller
  // has stopped playback.
  void BindSlot(int slot, const std::string& label, int serverIndex, int channelIndex, int type);
  void ClearBinding(int slot);

  // --- pictures ---
  // Decodes a slot's JPEG at the scale its picture area needs and presents
  // it; null or 4 bytes or fewer, a header that cannot be read or a failed
  // decode shows the empty look. A slot off the page is neither decoded nor
  // presented. True when a new picture was decoded. No view lock held.
  bool DecodeAndShowFrame(int slot, const uint8_t* data, size_t size);
  // Presents the slot's decoded image again. The Locked variant is for a
  // caller that holds the layout lock (a repaint).
  void PresentSlotPicture(int slot);
  void PresentSlotPictureLocked(int slot);
  void ShowEmptySlot(int slot);
  void ShowEmptySlotLocked(int slot);
  // Zoom centre to the image centre, level 0 (layout lock held by caller).
  void ResetZoomLocked(int slot);
  // Frames decoded successfully since the view was made (for benchmarks).
  uint64_t DecodedFrameCount() const { return decodedFrames_.load(); }
  CDecodePool& DecodePool() { return *pool_; }

  // --- day and playback ---
  // Follows a day still being recorded (see DayFollower); null when none.
  // Set while playback is stopped.
  void SetDayFollower(DayFollower* follower) { follower_ = follower; }
  DayFollower* Follower() const { return follower_; }
  DayState& Day() { return day_; }
  // A day without recordings, and ClearDay, leave every slot empty.
  void SelectDay(const Instant& day);
  void ClearDay();

  // IDaySelectionHost
  int SlotCount() const override { return kSlotCount; }
  SlotRecordings& RecordingsOf(int slot) override { return slots_[slot]->recordings; }
  std::string CameraDirOf(int slot) const override;
  std::string RootPath() const override;
  bool IsRunning() const override;
  IControlPanel* ControlPanel() override { return panel_; }
  void SeekAllTo(const Instant& t) override;

 private:
  void LayoutLocked(const Rect& client);
  // No day loaded: every slot drops its picture and shows the empty look.
  void ShowNoDay();
  void UnbindSlotNoRefresh(int slot);
  // BindCamera without the calendar refresh; sets `monthsChanged` when the
  // slot's month list changed (it was unbound, or it is bound now).
  int BindCameraNoRefresh(int slot, int serverIndex, int channel, bool& monthsChanged);
  // Tells the day follower what the slots and the day now are.
  void WatchChanged();

  // What a slot's decode needs from the layout, read under the layout lock.
  struct SlotPlan {
    bool onPage = false;
    int areaWidth = 0;  // picture area, right and bottom moved in by one
    int areaHeight = 0;
    bool zoomOn = false;
    int zoomX = 0;
    int zoomY = 0;
    int zoomLevel = 0;
  };
  SlotPlan PlanSlotLocked(int slot) const;
  // Decodes, presents and releases as ShowPage says, for one slot (`only`)
  // or for the whole page (-1).
  void ShowSlots(int only);
  // With the slot's frame lock held: decodes `data` for the picture on show
  // unless it is the frame identified by path/time already decoded at the
  // scale `plan` needs; a missing or undecodable frame clears the picture.
  // True when a new picture was decoded.
  bool UpdatePicture(ViewSlot& s, const uint8_t* data, size_t size, const std::string* path,
                     const Instant& time, const SlotPlan& plan);
  void ClearPicture(ViewSlot& s, bool damaged);  // frame lock held
  // Frame lock held; frees the buffers and tells the display to let go too.
  void ReleasePicture(int slot);
  // Presents the slot's picture or empty look unless the display already
  // shows exactly that there; grows `dirty` by what it drew.
  void PresentIfChanged(int slot, bool batch, Rect& dirty);

  std::array<std::unique_ptr<ViewSlot>, kSlotCount> slots_;
  std::unique_ptr<CDecodePool> pool_;
  std::unique_ptr<CPlaybackEngine> engine_;
  ISlotPresenter* presenter_ = nullptr;
  IControlPanel* panel_ = nullptr;
  IViewEvents* events_ = nullptr;
  ICalendarLink* calendar_ = nullptr;
  // Written by the UI thread while playback is stopped; read by the playback
  // thread at every tick.
  DayFollower* follower_ = nullptr;
  std::string root_;
  bool rootSet_ = false;

  std::mutex layoutLock_;
  std::mutex drawingLock_;
  // Written by the UI thread under the layout lock.
  Rect client_;
  int splitMode_ = 1;
  int firstVisible_ = 0;
  // Written by the UI thread, read by the playback thread every tick.
  std::atomic<int> selected_{0};
  DayState day_;  // UI thread only
  std::atomic<uint64_t> decodedFrames_{0};
  std::atomic<uint64_t> nextSerial_{1};  // picture serials, any decoding thread
};
