#include "playback/camera_view.h"

#include <algorithm>
#include <new>

#include "config/db_session.h"
#include "config/system_config.h"
#include "config/video_server.h"
#include "playback/calendar_link.h"
#include "playback/control_panel_link.h"
#include "playback/picture_geometry.h"
#include "playback/playback_engine.h"
#include "playback/slot_presenter.h"
#include "tree/view_groups.h"

CCameraView::CCameraView() {
  for (auto& slot : slots_) slot = std::make_unique<ViewSlot>();
  engine_ = std::make_unique<CPlaybackEngine>(*this);
}

CCameraView::~CCameraView() {
  // The thread works on the slots: end it before they go.
  engine_->StopPlayback();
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

void CCameraView::SelectDay(const Instant& day) { ::SelectDay(*this, day_, day); }

void CCameraView::ClearDay() { ::ClearDay(*this, day_); }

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
  }
  if (!IsOnPage(selected_.load())) {
    selected_ = firstVisible_;
    if (panel_) panel_->SetSelectedSlot(firstVisible_);
  }
}

void CCameraView::SetSplitModeValue(int mode) {
  splitMode_ = mode == 0 ? 0 : 1;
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
    const int n = SlotsPerSplitMode(splitMode_);
    firstVisible_ = firstVisible_ == 0 ? 4 - n : std::max(firstVisible_ - n, 0);
  }
  Relayout();
}

void CCameraView::PageNext() {
  {
    std::lock_guard<std::mutex> lock(layoutLock_);
    const int n = SlotsPerSplitMode(splitMode_);
    firstVisible_ = firstVisible_ + n < 4 ? firstVisible_ + n : 0;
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
  ViewSlot& s = *slots_[slot];
  bool picture = false;
  {
    std::lock_guard<std::mutex> layout(layoutLock_);
    if (s.rect.IsEmpty()) return;
    std::lock_guard<std::mutex> image(s.imageMutex);
    picture = s.state == kSlotBound && s.pictureFlag != 0 && s.pictureWidth > 0 && s.image;
  }
  if (picture) {
    PresentSlotPicture(slot);
  } else {
    ShowEmptySlot(slot);
  }
}

void CCameraView::PresentPage() {
  for (int i = 0; i < kSlotCount; ++i) PresentSlot(i);
}

// --- binding ---

void CCameraView::StopIfRunning() {
  if (!IsRunning()) return;
  if (panel_ != nullptr) panel_->OnStop();
  // A panel that did not stop it (or none at all): the slots are about to
  // change under the thread, so stop it here.
  if (IsRunning() || engine_->HasThread()) engine_->StopPlayback();
}

int CCameraView::BindCamera(int slot, int serverIndex, int channel) {
  StopIfRunning();
  if (slot < 0 || slot >= kSlotCount) return 0;
  const CVideoServer* server = g_dbSession.ServerAt(serverIndex);
  if (server == nullptr) return 0;
  if (slots_[slot]->state == kSlotBound) UnbindSlot(slot);
  {
    std::lock_guard<std::mutex> lock(layoutLock_);
    slots_[slot]->serverIndex = serverIndex;
    slots_[slot]->channelIndex = channel;
  }
  if (server->m_nType != kUserCameraType) return 0;
  BindSlot(slot, CameraDirectoryName(*server), serverIndex, channel, server->m_nType);
  ListRecordedMonths(RootPath(), slots_[slot]->label, slots_[slot]->recordings);
  RefreshCalendar();
  return 1;
}

void CCameraView::BindCameraRange(int firstSlot, int serverIndex, int count) {
  for (int i = 0; i < count; ++i) {
    const int slot = firstSlot + i;
    if (slot < 0) continue;
    if (slot >= kSlotCount) break;
    BindCamera(slot, serverIndex, i);
  }
}

void CCameraView::BindViewGroup(const ViewGroup& group) {
  int slot = 0;
  for (const ViewGroupMember& member : group.members) {
    const int channels = ChannelCountOfType(member.type);
    if (channels > 1) {
      for (int k = 0; k < channels && slot < 4; ++k) BindCamera(slot++, member.serverIndex, k);
    } else {
      BindCamera(slot++, member.serverIndex, -1);
    }
    if (slot >= 4) break;
  }
}

void CCameraView::UnbindSlotNoRefresh(int slot) {
  ClearBinding(slot);
  ViewSlot& s = *slots_[slot];
  std::lock_guard<std::mutex> layout(layoutLock_);
  std::lock_guard<std::mutex> image(s.imageMutex);
  // The picture belongs to the camera that is gone: show the empty look.
  s.pictureFlag = 0;
  s.pictureWidth = 0;
  s.pictureHeight = 0;
}

void CCameraView::UnbindSlot(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  StopIfRunning();
  UnbindSlotNoRefresh(slot);
  RefreshCalendar();
}

void CCameraView::UnbindAll() {
  // The playback thread reads every slot's binding and recordings: stop it
  // before they change.
  StopIfRunning();
  for (int i = 0; i < kSlotCount; ++i) UnbindSlotNoRefresh(i);
  RefreshCalendar();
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


void CCameraView::BindSlot(int slot, const std::string& label, int serverIndex, int channelIndex,
                           int type) {
  if (slot < 0 || slot >= kSlotCount) return;
  std::lock_guard<std::mutex> lock(layoutLock_);
  ViewSlot& s = *slots_[slot];
  s.label = label;
  s.serverIndex = serverIndex;
  s.channelIndex = channelIndex;
  s.serverType = type;
  s.state = kSlotBound;
  std::lock_guard<std::mutex> image(s.imageMutex);
  s.decodedSize = 0;
  s.decodedPath.clear();
}

void CCameraView::ClearBinding(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  std::lock_guard<std::mutex> lock(layoutLock_);
  ViewSlot& s = *slots_[slot];
  s.label.clear();
  s.state = kSlotUnbound;
  s.recordings.months.clear();
  std::lock_guard<std::mutex> image(s.imageMutex);
  s.decodedSize = 0;
  s.decodedPath.clear();
}

// --- pictures ---

void CCameraView::ShowLoadedFrame(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  ViewSlot& s = *slots_[slot];
  const SlotFrameBuffer& f = s.frame;
  const auto& files = s.recordings.dayFiles;
  const std::string* path = f.fileIndex >= 0 && static_cast<size_t>(f.fileIndex) < files.size()
                                ? &files[f.fileIndex].path
                                : nullptr;
  bool same = false;
  if (path != nullptr && f.imageSize > 0) {
    std::lock_guard<std::mutex> image(s.imageMutex);
    same = s.image != nullptr && s.decodedSize == f.imageSize && s.decodedTime == f.frameTime &&
           s.decodedPath == *path;
  }
  if (same) {
    PresentSlotPicture(slot);
    return;
  }
  if (DecodeAndShowFrame(slot, f.Image(), f.imageSize) && path != nullptr) {
    std::lock_guard<std::mutex> image(s.imageMutex);
    s.decodedPath = *path;
    s.decodedTime = f.frameTime;
    s.decodedSize = f.imageSize;
  }
}

bool CCameraView::DecodeAndShowFrame(int slot, const uint8_t* data, size_t size) {
  if (slot < 0 || slot >= kSlotCount) return false;
  ViewSlot& s = *slots_[slot];
  bool present = false;
  bool decoded = false;
  {
    std::lock_guard<std::mutex> image(s.imageMutex);
    s.decodedSize = 0;  // whatever is shown next, it is not a known frame
    s.decodedPath.clear();
    int width = 0, height = 0, channels = 0;
    if (data == nullptr || size <= 4) {
      // nothing to show
    } else if (!s.decoder.ReadHeader(data, size, width, height, channels)) {
      // Keep whatever picture the slot still holds.
      present = s.image != nullptr;
      if (present) {
        s.pictureWidth = s.imageWidth;
        s.pictureHeight = s.imageHeight;
        s.pictureFlag = kPictureShown;
      }
    } else {
      const bool tooLarge = width > kMaxFrameWidth || height > kMaxFrameHeight;
      if (width != s.imageWidth || height != s.imageHeight) {
        s.imageWidth = width;
        s.imageHeight = height;
        s.image.reset();
        if (width >= 1 && height >= 1 && !tooLarge) {
          s.image.reset(new (std::nothrow) uint8_t[static_cast<size_t>(width) * height * 3]);
        }
      }
      const size_t bytes = static_cast<size_t>(s.imageWidth) * s.imageHeight * 3;
      if (s.image && s.decoder.Decode(s.image.get(), bytes)) {
        ++decodedFrames_;
        decoded = true;
      } else {
        s.imageWidth = 0;
        s.imageHeight = 0;
        s.image.reset();
      }
      present = s.image != nullptr;
      if (present) {
        s.pictureWidth = s.imageWidth;
        s.pictureHeight = s.imageHeight;
        s.pictureFlag = kPictureShown;
      }
    }
    if (!present) {
      s.pictureWidth = 0;
      s.pictureHeight = 0;
      s.pictureFlag = 0;
    }
  }
  if (present) {
    PresentSlotPicture(slot);
  } else {
    ShowEmptySlot(slot);
  }
  return decoded;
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

// Uploads and composes under the drawing lock; the image lock keeps the
// decoder from replacing the picture meanwhile.
void PresentPlanned(ISlotPresenter* presenter, std::mutex& drawingLock, ViewSlot& s, int slot,
                    const PresentPlan& plan) {
  if (presenter == nullptr) return;
  std::lock_guard<std::mutex> drawing(drawingLock);
  std::lock_guard<std::mutex> image(s.imageMutex);
  if (!s.image) return;
  SlotPicture picture{s.image.get(), s.imageWidth, s.imageHeight, plan.area, plan.zoomOn, plan.region};
  // A new frame size arrived after the region was planned: show the whole image.
  if (plan.zoomOn && (plan.width != s.imageWidth || plan.height != s.imageHeight)) {
    picture.zoomRegion = {0, 0, s.imageWidth, s.imageHeight};
  }
  presenter->PresentPicture(slot, picture);
}

}  // namespace

void CCameraView::PresentSlotPicture(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  PresentPlan plan;
  {
    std::lock_guard<std::mutex> layout(layoutLock_);
    plan = PlanPresent(*slots_[slot]);
  }
  if (plan.ok) PresentPlanned(presenter_, drawingLock_, *slots_[slot], slot, plan);
}

void CCameraView::PresentSlotPictureLocked(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  const PresentPlan plan = PlanPresent(*slots_[slot]);
  if (plan.ok) PresentPlanned(presenter_, drawingLock_, *slots_[slot], slot, plan);
}

void CCameraView::ShowEmptySlot(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  std::lock_guard<std::mutex> layout(layoutLock_);
  ShowEmptySlotLocked(slot);
}

void CCameraView::ShowEmptySlotLocked(int slot) {
  if (slot < 0 || slot >= kSlotCount || presenter_ == nullptr) return;
  Rect area = slots_[slot]->boxes.picture;
  if (area.IsEmpty()) return;
  area.right -= 1;
  area.bottom -= 1;
  if (area.IsEmpty()) return;
  presenter_->PresentEmpty(slot, area);
}

void CCameraView::ResetZoomLocked(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  ViewSlot& s = *slots_[slot];
  std::lock_guard<std::mutex> image(s.imageMutex);
  s.zoomX = s.imageWidth / 2;
  s.zoomY = s.imageHeight / 2;
  s.zoomLevel = 0;
}
