#include "playback/camera_view.h"

#include <algorithm>
#include <new>

#include "config/camera_directory_check.h"
#include "config/db_session.h"
#include "config/system_config.h"
#include "config/video_server.h"
#include "platform/message_box.h"
#include "playback/calendar_link.h"
#include "playback/control_panel_link.h"
#include "playback/day_follower.h"
#include "playback/decode_pool.h"
#include "playback/jpeg_decoder.h"
#include "playback/picture_geometry.h"
#include "playback/playback_engine.h"
#include "playback/slot_presenter.h"
#include "playback/view_events.h"
#include "tree/view_groups.h"

CCameraView::CCameraView() {
  for (auto& slot : slots_) slot = std::make_unique<ViewSlot>();
  pool_ = std::make_unique<CDecodePool>();
  engine_ = std::make_unique<CPlaybackEngine>(*this);
}

CCameraView::~CCameraView() {
  // The thread works on the slots: end it before they go, however long a
  // stuck tick takes.
  engine_->StopPlayback();
  engine_->EndThread();
  engine_.reset();
}

void CCameraView::SetRootPath(const std::string& root) {
  root_ = root;
  rootSet_ = true;
}

std::string CCameraView::RootPath() const { return rootSet_ ? root_ : RecordingRootPath(); }

std::string CCameraView::CameraDirOf(int slot) const {
  const ViewSlot& s = *slots_[slot];
  return s.state == kSlotBound ? s.label : std::string();
}

bool CCameraView::IsRunning() const { return engine_->IsRunning(); }

void CCameraView::SeekAllTo(const Instant& t) { engine_->SeekTo(t, -1, true, true); }

void CCameraView::SelectDay(const Instant& day) {
  if (!StopForChange()) return;
  ::SelectDay(*this, day_, day);
  if (!day_.dayLoaded) ShowNoDay();
  WatchChanged();
}

void CCameraView::ClearDay() {
  if (!StopForChange()) return;
  ::ClearDay(*this, day_);
  ShowNoDay();
  WatchChanged();
}

void CCameraView::WatchChanged() {
  if (follower_ != nullptr) follower_->WatchChanged();
}

void CCameraView::ShowNoDay() {
  // Playback has stopped (both callers stop it first). The frames on show
  // belong to a day that is gone, like the clock and the time bar.
  for (auto& slot : slots_) {
    std::lock_guard<std::mutex> frame(slot->frameMutex);
    slot->frameShown = false;
    ClearPicture(*slot, false);
  }
  PresentPage();
  if (events_ != nullptr) events_->RedrawView();
}

// --- layout ---

void CCameraView::Layout(const Rect& client) {
  std::lock_guard<std::mutex> lock(layoutLock_);
  LayoutLocked(client);
}

void CCameraView::Relayout() {
  std::lock_guard<std::mutex> lock(layoutLock_);
  LayoutLocked(client_);
}

void CCameraView::LayoutLocked(const Rect& client) {
  client_ = client;
  const auto rects = LayoutSlotRects(client, splitMode_, firstVisible_);
  for (int i = 0; i < kSlotCount; ++i) {
    slots_[i]->rect = rects[i];
    slots_[i]->boxes = ComputeSubRects(rects[i]);
    // Areas moved: whatever the display shows there is drawn again.
    std::lock_guard<std::mutex> image(slots_[i]->imageMutex);
    slots_[i]->shownValid = false;
  }
  if (!IsOnPage(selected_.load())) {
    selected_ = firstVisible_;
    if (panel_) panel_->SetSelectedSlot(firstVisible_);
  }
}

void CCameraView::SetSplitModeValue(int mode) {
  if (SlotsPerSplitMode(mode) == 0) return;  // no such mode
  splitMode_ = mode;
  const int n = SlotsPerSplitMode(splitMode_);
  if (firstVisible_ + n > kSlotCount) firstVisible_ = kSlotCount - n;
}

void CCameraView::SetFirstVisibleSlot(int slot) {
  if (slot < 0) slot = 0;
  const int n = SlotsPerSplitMode(splitMode_);
  if (slot + n > kSlotCount) slot = kSlotCount - n;
  firstVisible_ = slot;
}

bool CCameraView::IsOnPage(int slot) const {
  return slot >= firstVisible_ && slot < firstVisible_ + SlotsPerSplitMode(splitMode_);
}

void CCameraView::SelectSlot(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  selected_ = slot;
  if (panel_) panel_->SetSelectedSlot(slot);
}

void CCameraView::SetSplitMode(int mode) {
  {
    std::lock_guard<std::mutex> lock(layoutLock_);
    SetSplitModeValue(mode);
  }
  Relayout();
}

void CCameraView::PagePrev() {
  {
    std::lock_guard<std::mutex> lock(layoutLock_);
    // From the first page back to the last, which ends at slot 63. A page
    // that does not start on a multiple of n (the last one, or one entered
    // from another mode) goes back to the multiple below it, so "<<" undoes
    // ">>" on the pages ">>" visits from slot 0.
    const int n = SlotsPerSplitMode(splitMode_);
    const int f = firstVisible_;
    firstVisible_ = f == 0 ? kSlotCount - n : (f % n != 0 ? f - f % n : f - n);
  }
  Relayout();
}

void CCameraView::PageNext() {
  {
    std::lock_guard<std::mutex> lock(layoutLock_);
    // Forward while a page starts below slot 64; a last page that would run
    // past slot 63 ends there instead; after it, back to the first.
    const int n = SlotsPerSplitMode(splitMode_);
    const int next = firstVisible_ + n;
    firstVisible_ = next >= kSlotCount ? 0 : std::min(next, kSlotCount - n);
  }
  Relayout();
}

int CCameraView::SlotAt(int x, int y) {
  std::lock_guard<std::mutex> lock(layoutLock_);
  for (int i = 0; i < kSlotCount; ++i) {
    const Rect& r = slots_[i]->rect;
    if (!r.IsEmpty() && r.Contains(x, y)) return i;
  }
  return -1;
}

void CCameraView::PresentSlot(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  ShowSlots(slot);
}

// --- binding ---

void CCameraView::StopIfRunning() {
  if (!IsRunning()) return;
  if (panel_ != nullptr) panel_->OnStop();
  // A panel that did not stop it (or none at all): the slots are about to
  // change under the thread, so stop it here. A thread the panel stopped but
  // that has not ended is not waited for a second time (see StopForChange).
  if (IsRunning()) engine_->StopPlayback();
}

bool CCameraView::StopForChange() {
  StopIfRunning();
  if (!engine_->ThreadLingers()) return true;
  ShowMessageBox(kPlaybackNotEndedMessage);
  return false;
}

int CCameraView::BindCamera(int slot, int serverIndex, int channel) {
  bool monthsChanged = false;
  const int bound = BindCameraNoRefresh(slot, serverIndex, channel, monthsChanged);
  if (monthsChanged) RefreshCalendar();
  WatchChanged();
  return bound;
}

int CCameraView::BindCameraNoRefresh(int slot, int serverIndex, int channel, bool& monthsChanged) {
  if (!StopForChange()) return 0;
  if (slot < 0 || slot >= kSlotCount) return 0;
  const CVideoServer* server = g_dbSession.ServerAt(serverIndex);
  if (server == nullptr) return 0;
  if (slots_[slot]->state == kSlotBound) {
    UnbindSlotNoRefresh(slot);
    monthsChanged = true;
  }
  {
    std::lock_guard<std::mutex> lock(layoutLock_);
    slots_[slot]->serverIndex = serverIndex;
    slots_[slot]->channelIndex = channel;
  }
  if (server->m_nType != kUserCameraType) return 0;
  if (!CameraDirectoryProblem(*server).empty()) return 0;  // would leave the recording root
  BindSlot(slot, CameraDirectoryName(*server), serverIndex, channel, server->m_nType);
  ListRecordedMonths(RootPath(), slots_[slot]->label, slots_[slot]->recordings);
  monthsChanged = true;
  return 1;
}

void CCameraView::BindCameraRange(int firstSlot, int serverIndex, int count) {
  if (!StopForChange()) return;
  for (int i = 0; i < count; ++i) {
    const int slot = firstSlot + i;
    if (slot < 0) continue;
    if (slot >= kSlotCount) break;
    BindCamera(slot, serverIndex, i);
  }
}

void CCameraView::BindViewGroup(const ViewGroup& group) {
  if (!StopForChange()) return;
  int slot = 0;
  bool monthsChanged = false;
  for (const ViewGroupMember& member : group.members) {
    const int channels = ChannelCountOfType(member.type);
    if (channels > 1) {
      for (int k = 0; k < channels && slot < kSlotCount; ++k)
        BindCameraNoRefresh(slot++, member.serverIndex, k, monthsChanged);
    } else {
      BindCameraNoRefresh(slot++, member.serverIndex, -1, monthsChanged);
    }
    if (slot >= kSlotCount) break;
  }
  // One calendar refresh for the whole group rather than one per slot.
  if (monthsChanged) RefreshCalendar();
  WatchChanged();
}

void CCameraView::UnbindSlotNoRefresh(int slot) {
  ClearBinding(slot);
  ViewSlot& s = *slots_[slot];
  // The picture belongs to the camera that is gone: show the empty look.
  std::lock_guard<std::mutex> frame(s.frameMutex);
  s.frameShown = false;
  ClearPicture(s, false);
}

void CCameraView::UnbindSlot(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  if (!StopForChange()) return;
  UnbindSlotNoRefresh(slot);
  RefreshCalendar();
  WatchChanged();
}

void CCameraView::UnbindAll() {
  // The playback thread reads every slot's binding and recordings: stop it
  // before they change.
  if (!StopForChange()) return;
  for (int i = 0; i < kSlotCount; ++i) UnbindSlotNoRefresh(i);
  RefreshCalendar();
  WatchChanged();
}

bool CCameraView::AnySlotBound() {
  std::lock_guard<std::mutex> lock(layoutLock_);
  for (const auto& s : slots_)
    if (s->state == kSlotBound) return true;
  return false;
}

void CCameraView::RefreshCalendar() {
  if (calendar_ == nullptr) return;
  calendar_->ClearMonths();
  for (const auto& s : slots_) calendar_->MergeMonths(s->recordings.months);
  calendar_->RefreshMonth();
}

void CCameraView::RefreshCalendarMarks() {
  if (calendar_ == nullptr) return;
  calendar_->ClearMonths();
  for (const auto& s : slots_) calendar_->MergeMonths(s->recordings.months);
  calendar_->RefreshMarks();
}


void CCameraView::BindSlot(int slot, const std::string& label, int serverIndex, int channelIndex,
                           int type) {
  if (slot < 0 || slot >= kSlotCount) return;
  ViewSlot& s = *slots_[slot];
  std::lock_guard<std::mutex> frame(s.frameMutex);
  std::lock_guard<std::mutex> lock(layoutLock_);
  s.label = label;
  s.serverIndex = serverIndex;
  s.channelIndex = channelIndex;
  s.serverType = type;
  s.state = kSlotBound;
  s.decodedSize = 0;
  s.decodedPath.clear();
}

void CCameraView::ClearBinding(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  ViewSlot& s = *slots_[slot];
  std::lock_guard<std::mutex> frame(s.frameMutex);
  std::lock_guard<std::mutex> lock(layoutLock_);
  s.label.clear();
  s.state = kSlotUnbound;
  s.recordings.months.clear();
  s.decodedSize = 0;
  s.decodedPath.clear();
}

// --- pictures ---

namespace {

Rect Union(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

CCameraView::SlotPlan CCameraView::PlanSlotLocked(int slot) const {
  const ViewSlot& s = *slots_[slot];
  SlotPlan plan;
  plan.onPage = !s.rect.IsEmpty();
  const Rect& area = s.boxes.picture;
  plan.areaWidth = std::max(0, area.Width() - 1);
  plan.areaHeight = std::max(0, area.Height() - 1);
  plan.zoomOn = s.zoomOn;
  plan.zoomX = s.zoomX;
  plan.zoomY = s.zoomY;
  plan.zoomLevel = s.zoomLevel;
  return plan;
}

namespace {

// The DCT scale a w x h frame needs in the planned picture area and zoom
// (a template only because the plan is the view's private type).
template <typename Plan>
int NeededScale(int w, int h, const Plan& plan) {
  if (plan.areaWidth < 1 || plan.areaHeight < 1) return 1;  // nothing of it is seen
  if (!plan.zoomOn) return ChooseDctScale(w, h, plan.areaWidth, plan.areaHeight, nullptr);
  int cx = plan.zoomX;
  int cy = plan.zoomY;
  const Rect region = ComputeZoomRegion(cx, cy, plan.zoomLevel, plan.areaWidth, plan.areaHeight, w, h);
  return ChooseDctScale(w, h, plan.areaWidth, plan.areaHeight, &region);
}

}  // namespace

void CCameraView::ShowPage() { ShowSlots(-1); }

void CCameraView::ShowSlots(int only) {
  std::array<SlotPlan, kSlotCount> plans;
  {
    std::lock_guard<std::mutex> layout(layoutLock_);
    for (int i = 0; i < kSlotCount; ++i) plans[i] = PlanSlotLocked(i);
  }
  std::array<int, kSlotCount> page;
  int count = 0;
  for (int i = 0; i < kSlotCount; ++i) {
    if (only >= 0 && i != only) continue;
    if (plans[i].onPage) {
      page[count++] = i;
    } else {
      ViewSlot& s = *slots_[i];
      std::lock_guard<std::mutex> frame(s.frameMutex);
      // The page may have changed since the plan: a slot that has just come
      // onto it (and may just have been decoded by the thread that moved the
      // page) keeps its picture.
      bool stillOff = true;
      {
        std::lock_guard<std::mutex> layout(layoutLock_);
        stillOff = s.rect.IsEmpty();
      }
      if (stillOff) ReleasePicture(i);
    }
  }
  // Each job works on its own slot under that slot's frame lock.
  pool_->Run(count, [&](int k) {
    const int i = page[k];
    ViewSlot& s = *slots_[i];
    std::lock_guard<std::mutex> frame(s.frameMutex);
    const SlotFrameBuffer& f = s.frame;
    if (!s.frameShown) {
      UpdatePicture(s, nullptr, 0, nullptr, Instant{}, plans[i]);
      return;
    }
    // Shown by an earlier lookup whose frame has since left the buffer (a
    // seek's second pass found nothing): keep the picture made from it.
    if (f.Image() == nullptr) return;
    const auto& files = s.recordings.dayFiles;
    const std::string* path = f.fileIndex >= 0 && static_cast<size_t>(f.fileIndex) < files.size()
                                  ? &files[f.fileIndex].path
                                  : nullptr;
    UpdatePicture(s, f.Image(), f.imageSize, path, f.frameTime, plans[i]);
  });
  // All decodes are done: present what changed together, in one repaint.
  Rect dirty;
  for (int k = 0; k < count; ++k) PresentIfChanged(page[k], true, dirty);
  if (!dirty.IsEmpty() && presenter_ != nullptr) presenter_->RepaintBatch(dirty);
}

bool CCameraView::DecodeAndShowFrame(int slot, const uint8_t* data, size_t size) {
  if (slot < 0 || slot >= kSlotCount) return false;
  SlotPlan plan;
  {
    std::lock_guard<std::mutex> layout(layoutLock_);
    plan = PlanSlotLocked(slot);
  }
  ViewSlot& s = *slots_[slot];
  bool decoded = false;
  {
    std::lock_guard<std::mutex> frame(s.frameMutex);
    if (!plan.onPage) {
      ReleasePicture(slot);
      return false;
    }
    decoded = UpdatePicture(s, data, size, nullptr, Instant{}, plan);
  }
  Rect dirty;
  PresentIfChanged(slot, false, dirty);
  return decoded;
}

bool CCameraView::UpdatePicture(ViewSlot& s, const uint8_t* data, size_t size, const std::string* path,
                                const Instant& time, const SlotPlan& plan) {
  if (data == nullptr || size <= 4) {
    ClearPicture(s, false);
    return false;
  }
  if (path != nullptr && s.decodedSize == size && s.decodedTime == time && s.decodedPath == *path) {
    int w = 0, h = 0, scale = 0;
    bool has = false;
    {
      std::lock_guard<std::mutex> image(s.imageMutex);
      w = s.imageWidth;
      h = s.imageHeight;
      scale = s.imageScale;
      has = s.image != nullptr && s.pictureFlag != 0;
    }
    if (has && NeededScale(w, h, plan) == scale) return false;  // already on show
  }
  int w = 0, h = 0, channels = 0;
  // A frame whose header cannot be read, or that is larger than any camera's,
  // cannot be shown: the slot shows its empty look, never an older picture.
  if (!s.decoder.ReadHeader(data, size, w, h, channels) || w < 1 || h < 1 || w > kMaxFrameWidth ||
      h > kMaxFrameHeight) {
    ClearPicture(s, true);
    return false;
  }
  const int scale = NeededScale(w, h, plan);
  const int dw = CJpegDecoder::ScaledSize(w, scale);
  const int dh = CJpegDecoder::ScaledSize(h, scale);
  const size_t stride = static_cast<size_t>(dw) * 4;
  const size_t bytes = stride * static_cast<size_t>(dh);
  // A buffer no one holds: the display may still paint the previous picture.
  size_t capacity = 0;
  std::shared_ptr<uint8_t[]> next = s.buffers.Take(bytes, capacity);
  if (!next || !s.decoder.DecodeScaled(scale, next.get(), stride, capacity)) {
    ClearPicture(s, true);
    return false;
  }
  {
    std::lock_guard<std::mutex> image(s.imageMutex);
    std::swap(s.image, next);
    s.imageWidth = w;
    s.imageHeight = h;
    s.imageDecodedWidth = dw;
    s.imageDecodedHeight = dh;
    s.imageStride = static_cast<int>(stride);
    s.imageScale = scale;
    s.imageSerial = nextSerial_++;
    s.pictureWidth = w;
    s.pictureHeight = h;
    s.pictureFlag = kPictureShown;
  }
  // The previous picture goes back to the slot's buffers (now, or when the
  // display lets go of it), outside the image lock.
  next.reset();
  if (path != nullptr) {
    s.decodedPath = *path;
    s.decodedTime = time;
    s.decodedSize = size;
  } else {
    s.decodedSize = 0;
    s.decodedPath.clear();
  }
  s.frameDamaged = false;
  ++decodedFrames_;
  return true;
}

void CCameraView::ClearPicture(ViewSlot& s, bool damaged) {
  {
    std::lock_guard<std::mutex> image(s.imageMutex);
    s.image.reset();
    s.imageWidth = s.imageHeight = 0;
    s.imageDecodedWidth = s.imageDecodedHeight = 0;
    s.imageStride = 0;
    s.imageScale = 0;
    s.pictureWidth = s.pictureHeight = 0;
    s.pictureFlag = 0;
  }
  s.decodedSize = 0;
  s.decodedPath.clear();
  s.frameDamaged = damaged;
}

void CCameraView::ReleasePicture(int slot) {
  ViewSlot& s = *slots_[slot];
  {
    std::lock_guard<std::mutex> image(s.imageMutex);
    if (!s.image && s.buffers.Idle() == 0 && s.pictureFlag == 0 && s.decodedSize == 0) return;
  }
  if (presenter_ != nullptr) presenter_->ForgetSlot(slot);
  ClearPicture(s, false);
  s.buffers.Trim();
}

namespace {

struct PresentPlan {
  bool ok = false;
  Rect area;
  bool zoomOn = false;
  Rect region;
  int width = 0;  // image size the region was computed for
  int height = 0;
};

// Reads the picture area and works out the zoom region; layout lock held.
PresentPlan PlanPresent(ViewSlot& s) {
  PresentPlan plan;
  if (s.state != kSlotBound) return plan;
  Rect area = s.boxes.picture;
  if (area.Width() < 2 || area.Height() < 2) return plan;
  area.right -= 1;
  area.bottom -= 1;
  plan.area = area;
  plan.ok = true;
  if (s.zoomOn) {
    {
      std::lock_guard<std::mutex> image(s.imageMutex);
      plan.width = s.imageWidth;
      plan.height = s.imageHeight;
    }
    plan.zoomOn = true;
    plan.region = ComputeZoomRegion(s.zoomX, s.zoomY, s.zoomLevel, area.Width(), area.Height(),
                                    plan.width, plan.height);
  }
  return plan;
}

// Composes under the drawing lock; the image lock keeps a decoder from
// replacing the picture meanwhile. Unless `force`, a picture the display
// already shows in the same place and zoom is not drawn again. True when
// something was drawn.
bool PresentPlanned(ISlotPresenter* presenter, std::mutex& drawingLock, ViewSlot& s, int slot,
                    const PresentPlan& plan, bool batch, bool force) {
  if (presenter == nullptr) return false;
  std::lock_guard<std::mutex> drawing(drawingLock);
  std::lock_guard<std::mutex> image(s.imageMutex);
  if (!s.image || s.pictureFlag == 0) return false;
  SlotPicture picture;
  picture.pixels = s.image.get();
  picture.owner = s.image;
  picture.stride = s.imageStride;
  picture.decodedWidth = s.imageDecodedWidth;
  picture.decodedHeight = s.imageDecodedHeight;
  picture.width = s.imageWidth;
  picture.height = s.imageHeight;
  picture.area = plan.area;
  picture.zoomOn = plan.zoomOn;
  picture.zoomRegion = plan.region;
  // A new frame size arrived after the region was planned: show the whole image.
  if (plan.zoomOn && (plan.width != s.imageWidth || plan.height != s.imageHeight)) {
    picture.zoomRegion = {0, 0, s.imageWidth, s.imageHeight};
  }
  if (!force && s.shownValid && s.shownSerial == s.imageSerial && s.shownArea == picture.area &&
      s.shownZoomOn == picture.zoomOn && (!picture.zoomOn || s.shownZoomRegion == picture.zoomRegion)) {
    return false;
  }
  presenter->PresentPicture(slot, picture, batch);
  s.shownValid = true;
  s.shownSerial = s.imageSerial;
  s.shownArea = picture.area;
  s.shownZoomOn = picture.zoomOn;
  s.shownZoomRegion = picture.zoomRegion;
  return true;
}

// The empty look's area: the picture area, right and bottom moved in by one.
Rect EmptyArea(const ViewSlot& s) {
  Rect area = s.boxes.picture;
  if (area.IsEmpty()) return {};
  area.right -= 1;
  area.bottom -= 1;
  return area;
}

// Notes the empty look as shown in `area`; false when it already was.
bool MarkEmptyShown(ViewSlot& s, const Rect& area, bool force) {
  std::lock_guard<std::mutex> image(s.imageMutex);
  if (!force && s.shownValid && s.shownSerial == 0 && s.shownArea == area) return false;
  s.shownValid = true;
  s.shownSerial = 0;
  s.shownArea = area;
  s.shownZoomOn = false;
  return true;
}

}  // namespace

void CCameraView::PresentIfChanged(int slot, bool batch, Rect& dirty) {
  ViewSlot& s = *slots_[slot];
  PresentPlan plan;
  {
    std::lock_guard<std::mutex> layout(layoutLock_);
    if (s.rect.IsEmpty()) return;
    bool picture = false;
    {
      std::lock_guard<std::mutex> image(s.imageMutex);
      picture = s.state == kSlotBound && s.pictureFlag != 0 && s.pictureWidth > 0 && s.image;
    }
    if (!picture) {
      const Rect area = EmptyArea(s);
      if (presenter_ == nullptr || area.IsEmpty() || !MarkEmptyShown(s, area, false)) return;
      presenter_->PresentEmpty(slot, area, batch);
      dirty = Union(dirty, area);
      return;
    }
    plan = PlanPresent(s);
  }
  if (plan.ok && PresentPlanned(presenter_, drawingLock_, s, slot, plan, batch, false)) {
    dirty = Union(dirty, plan.area);
  }
}

void CCameraView::PresentSlotPicture(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  PresentPlan plan;
  {
    std::lock_guard<std::mutex> layout(layoutLock_);
    plan = PlanPresent(*slots_[slot]);
  }
  if (plan.ok) PresentPlanned(presenter_, drawingLock_, *slots_[slot], slot, plan, false, true);
}

void CCameraView::PresentSlotPictureLocked(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  const PresentPlan plan = PlanPresent(*slots_[slot]);
  if (plan.ok) PresentPlanned(presenter_, drawingLock_, *slots_[slot], slot, plan, false, true);
}

void CCameraView::ShowEmptySlot(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  std::lock_guard<std::mutex> layout(layoutLock_);
  ShowEmptySlotLocked(slot);
}

void CCameraView::ShowEmptySlotLocked(int slot) {
  if (slot < 0 || slot >= kSlotCount || presenter_ == nullptr) return;
  const Rect area = EmptyArea(*slots_[slot]);
  if (area.IsEmpty()) return;
  MarkEmptyShown(*slots_[slot], area, true);
  presenter_->PresentEmpty(slot, area, false);
}

void CCameraView::ResetZoomLocked(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  ViewSlot& s = *slots_[slot];
  std::lock_guard<std::mutex> image(s.imageMutex);
  s.zoomX = s.imageWidth / 2;
  s.zoomY = s.imageHeight / 2;
  s.zoomLevel = 0;
}
