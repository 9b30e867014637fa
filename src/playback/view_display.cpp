/*
 * Manages the view's in-memory surfaces (primary, back and a set of drawing surfaces) and shows
 * each slot's decoded picture. InitDisplay must succeed before anything else; it creates the
 * surfaces through factory_ and fills the primary with the button shadow colour. Uploads, blits
 * and presents can run apart from the UI thread's painting, so primaryLock_ guards the primary
 * surface and shownLock_ guards the shown and pending pictures. Presented pictures are not copied
 * into the primary; they are drawn from their own pixel buffers at paint time. Batched presents
 * wait in pending_ until RepaintBatch swaps them in.
 */
#include "playback/view_display.h"

#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPainter>
#include <QPalette>
#include <QRegion>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/shared_file.h"
#include "playback/picture_geometry.h"
#include "playback/pixel_convert.h"

namespace {

// A logo bitmap larger than this is not read (a 1920 x 1080 24-bit bitmap
// is about 6 MB).
constexpr size_t kLogoFileLimit = 32u << 20;

// Rect has exclusive right and bottom edges, so its Width and Height give the same area as this
// QRect.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Maps a Qt format to the pixel-conversion code; formats without a converter give Unknown, which
// makes Upload copy nothing.
int CodeOfFormat(QImage::Format format) {
  switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      return kPixelFormatXrgb32;
    case QImage::Format_RGB16:
      return kPixelFormatRgb565;
    case QImage::Format_RGB555:
      return kPixelFormatRgb555;
    case QImage::Format_BGR888:
      return kPixelFormatBgr24;
    default:
      return kPixelFormatUnknown;
  }
}

// One-pixel frame on the edge of `r` (exclusive right and bottom).
void FrameRect(QPainter& p, const Rect& r, const QColor& colour) {
  if (r.IsEmpty()) return;
  const QRect q = ToQRect(r);
  p.fillRect(QRect(q.left(), q.top(), q.width(), 1), colour);
  p.fillRect(QRect(q.left(), q.bottom(), q.width(), 1), colour);
  p.fillRect(QRect(q.left(), q.top(), 1, q.height()), colour);
  p.fillRect(QRect(q.right(), q.top(), 1, q.height()), colour);
}

// One pixel in on every side, for the inner white outline drawn inside a coloured one.
Rect Inset(const Rect& r) { return {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}; }

}  // namespace

CViewDisplay::CViewDisplay(QImage::Format format) : format_(format) {
  // The default factory ignores the surface index and returns a null image for a non-positive
  // size, which InitDisplay treats as failure.
  factory_ = [](int, int width, int height, QImage::Format f) {
    if (width <= 0 || height <= 0) return QImage();
    return QImage(width, height, f);
  };
}

bool CViewDisplay::InitDisplay(QWidget* view, int drawingSurfaceCount, int screenWidth,
                               int screenHeight, int maxFrameWidth, int maxFrameHeight) {
  // Cleared first, so a failed re-initialisation leaves every surface accessor refusing work.
  initialized_ = false;
  if (qGuiApp == nullptr) {
    ShowMessageBox("DirectDrawCreateEx() failure!");
    return false;
  }
  if (view == nullptr) {
    ShowMessageBox("SetCooperativeLevel() failure!");
    return false;
  }
  view_ = view;
  buttonShadow_ = view->palette().color(QPalette::Dark);
  primary_ = factory_(kPrimary, screenWidth, screenHeight, format_);
  if (primary_.isNull()) {
    ShowMessageBox("CreateSurface() failure for the Front Buffer!");
    return false;
  }
  // The back surface must hold both the screen and the largest frame.
  back_ = factory_(kBack, std::max(screenWidth, maxFrameWidth), std::max(screenHeight, maxFrameHeight),
                   format_);
  if (back_.isNull()) {
    primary_ = QImage();
    ShowMessageBox("CreateSurface() failure for the background Buffer!");
    return false;
  }
  // Counts outside 0 to kDrawingSurfaceCount are clamped; drawing surfaces above the count stay
  // null, and SurfaceAt rejects them.
  const int count = std::clamp(drawingSurfaceCount, 0, kDrawingSurfaceCount);
  for (int i = 0; i < count; ++i) {
    drawing_[i] = factory_(i, maxFrameWidth, maxFrameHeight, format_);
    if (drawing_[i].isNull()) {
      // On any failure every surface is dropped, so no partial set survives.
      primary_ = back_ = QImage();
      for (QImage& d : drawing_) d = QImage();
      ShowMessageBox("CreateSurface() failure for the DC Buffer!");
      return false;
    }
  }
  primary_.fill(buttonShadow_);
  // The back surface and drawing surfaces 0 and 1 are not written until
  // something uses them (slot pictures go straight to the primary surface),
  // so their pages are never made resident.
  pixelFormat_ = kPixelFormatUnknown;
  initialized_ = true;
  return true;
}

QImage* CViewDisplay::SurfaceAt(int surface) {
  if (!initialized_) return nullptr;
  QImage* image = surface == kPrimary ? &primary_
                  : surface == kBack  ? &back_
                  : (surface >= 0 && surface < kDrawingSurfaceCount) ? &drawing_[surface]
                                                                     : nullptr;
  // Null for an uninitialised display, an index that names no surface, or a surface that was not
  // created.
  return image && !image->isNull() ? image : nullptr;
}

// --- uploads ---

bool CViewDisplay::Upload(int surface, const uint8_t* bgr, int width, int height, bool bottomUp) {
  QImage* dst = surface >= 0 ? SurfaceAt(surface) : nullptr;
  if (dst == nullptr || bgr == nullptr || width <= 0 || height <= 0) return false;
  if (pixelFormat_ == kPixelFormatUnknown) pixelFormat_ = CodeOfFormat(dst->format());
  if (pixelFormat_ == kPixelFormatUnknown) return true;  // nothing we can copy into
  // The copy is clipped to the smaller size: a 1920-wide frame into a 1280-wide surface writes
  // 1280 pixels per row, each read from the start of a 5760-byte source row.
  const int w = std::min(width, dst->width());
  const int h = std::min(height, dst->height());
  // Source rows are packed at 3 bytes per pixel, with no padding.
  const size_t srcPitch = static_cast<size_t>(width) * 3;
  uint8_t* out = dst->bits();
  const qsizetype pitch = dst->bytesPerLine();
  for (int y = 0; y < h; ++y) {
    // Bottom-up sources are read from row height-1 first, so they land upright.
    const int srcRow = bottomUp ? height - 1 - y : y;
    ConvertBgrRow(pixelFormat_, bgr + srcPitch * srcRow, out + pitch * y, w);
  }
  return true;
}

bool CViewDisplay::UploadFrame(int surface, const uint8_t* bgr, int width, int height) {
  return Upload(surface, bgr, width, height, false);
}

bool CViewDisplay::UploadBitmapBottomUp(int surface, const uint8_t* bgr, int width, int height) {
  return Upload(surface, bgr, width, height, true);
}

// --- blits ---

bool CViewDisplay::Blit(QImage& dst, const QImage& src, const Rect& srcRect, const Rect& dstRect) {
  // An empty rectangle is a successful no-op.
  if (srcRect.IsEmpty() || dstRect.IsEmpty()) return true;
  QPainter p(&dst);
  // Nearest-neighbour scaling is used whenever the two rectangles differ in size.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(ToQRect(dstRect), src, ToQRect(srcRect));
  return true;
}

bool CViewDisplay::BlitToBack(int surface, const Rect* src, const Rect& dst) {
  QImage* from = surface >= 0 ? SurfaceAt(surface) : nullptr;
  if (from == nullptr || !initialized_) return false;
  const Rect whole{0, 0, from->width(), from->height()};
  return Blit(back_, *from, src ? *src : whole, dst);
}

bool CViewDisplay::BlitToPrimary(int surface, const Rect* src, const Rect& dst) {
  QImage* from = surface >= 0 ? SurfaceAt(surface) : nullptr;
  if (from == nullptr || !initialized_) return false;
  const Rect whole{0, 0, from->width(), from->height()};
  // Held across the blit so painting never reads a half-written primary.
  std::lock_guard<std::mutex> primary(primaryLock_);
  return Blit(primary_, *from, src ? *src : whole, dst);
}

bool CViewDisplay::BlitBackToPrimary(const Rect& src, const Rect& dst) {
  if (!initialized_) return false;
  std::lock_guard<std::mutex> primary(primaryLock_);
  return Blit(primary_, back_, src, dst);
}

bool CViewDisplay::FillBackBlack() {
  if (!initialized_) return false;
  back_.fill(Qt::black);
  return true;
}

bool CViewDisplay::FillBackBlack(const Rect& area) {
  if (!initialized_) return false;
  QPainter p(&back_);
  p.fillRect(ToQRect(area), Qt::black);
  return true;
}

// --- logo ---

bool CViewDisplay::LoadLogo(const QString& path) {
  logoWidth_ = logoHeight_ = 0;
  // Read through the core's file access, which never waits on a FIFO and
  // refuses what is not a regular file; then decode from memory.
  std::string bytes;
  QImage logo;
  // If the read fails, logo stays null and the error below is shown.
  if (ReadWholeFile(QFile::encodeName(path).toStdString(), bytes, kLogoFileLimit))
    logo = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  if (logo.isNull()) {
    ShowMessageBox("Unable to load the logo image!");
    return false;
  }
  // Rows of a bitmap file are stored bottom-up: upload them that way.
  logo = logo.convertToFormat(QImage::Format_BGR888);
  const int w = logo.width();
  const int h = logo.height();
  // Rows are reversed into a packed buffer, and UploadBitmapBottomUp flips them back, so the logo
  // ends up upright without row padding.
  std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    std::copy_n(logo.constScanLine(h - 1 - y), static_cast<size_t>(w) * 3,
                bottomUp.data() + static_cast<size_t>(w) * 3 * y);
  }
  if (!UploadBitmapBottomUp(kLogoSurface, bottomUp.data(), w, h)) return false;
  const QImage* surface = SurfaceAt(kLogoSurface);
  // Only the part that fits on the logo surface counts as the logo's size; the surface exists
  // because the upload succeeded.
  logoWidth_ = std::min(w, surface->width());
  logoHeight_ = std::min(h, surface->height());
  return true;
}

// --- presenting ---

namespace {

// Draws a slot's picture into its picture area, whose top-left corner is the
// painter's origin: black bars around it, the decoded pixels stretched
// (wrapped without a copy) and, while zoomed, the frame's and the region's
// outlines.
void DrawPicture(QPainter& p, const SlotPicture& picture) {
  const int w = picture.width;
  const int h = picture.height;
  const int dw = picture.decodedWidth;
  const int dh = picture.decodedHeight;
  const int W = picture.area.Width();
  const int H = picture.area.Height();
  if (picture.pixels == nullptr || W < 1 || H < 1 || w < 1 || h < 1 || dw < 1 || dh < 1 ||
      picture.stride < dw * 4) {
    return;
  }
  const QImage frame(picture.pixels, dw, dh, picture.stride, QImage::Format_RGB32);
  // Frame pixels to decoded pixels (the decode may be DCT-scaled).
  auto toDecoded = [&](const Rect& r) {
    // Scales frame coordinates to the decoded size in 64 bits: with a 1920-wide frame decoded at
    // 960, left 100 maps to 50, and width and height stay at least 1.
    return QRect(static_cast<int>(static_cast<int64_t>(r.left) * dw / w),
                 static_cast<int>(static_cast<int64_t>(r.top) * dh / h),
                 std::max(1, static_cast<int>(static_cast<int64_t>(r.Width()) * dw / w)),
                 std::max(1, static_cast<int>(static_cast<int64_t>(r.Height()) * dh / h)));
  };
  const Rect fitted = FitAspect(w, h, W, H);
  const Rect& region = picture.zoomRegion;
  // When zoomed, the region rather than the whole frame is fitted to the area.
  const Rect target = picture.zoomOn ? FitAspect(region.Width(), region.Height(), W, H) : fitted;
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Everything in the area outside the target is painted black, so the picture always covers its
  // whole area.
  const QRegion bars = QRegion(0, 0, W, H) - QRegion(ToQRect(target));
  for (const QRect& bar : bars) p.fillRect(bar, Qt::black);
  if (!target.IsEmpty()) {
    // When zoomed, only the region, converted to decoded pixels, is stretched into the target.
    p.drawImage(ToQRect(target), frame, picture.zoomOn ? toDecoded(region) : frame.rect());
  }
  if (picture.zoomOn) {
    // The outlines show where the whole frame fits and, inside it, where the zoom region lies; the
    // white insets keep them visible on any background.
    FrameRect(p, Inset(fitted), Qt::white);
    FrameRect(p, fitted, QColor(255, 255, 0));
    const Rect mapped = MapRegionIntoFit(region, fitted, w, h);
    FrameRect(p, Inset(mapped), Qt::white);
    FrameRect(p, mapped, QColor(255, 0, 255));
  }
}

// The same, with the painter's origin anywhere: the picture goes into its area.
void DrawPictureInArea(QPainter& p, const SlotPicture& picture) {
  p.save();
  p.translate(picture.area.left, picture.area.top);
  DrawPicture(p, picture);
  p.restore();
}

}  // namespace

void CViewDisplay::PresentPicture(int slot, const SlotPicture& picture, bool batch) {
  if (!initialized_ || picture.pixels == nullptr || slot < 0 || slot >= kShownSlots) return;
  SlotPicture previous, unshown;
  {
    std::lock_guard<std::mutex> shown(shownLock_);
    if (batch) {
      // A batched picture waits in pending_ until RepaintBatch, and any earlier pending picture is
      // dropped.
      unshown = std::move(pending_[slot]);
      pending_[slot] = picture;
    } else {
      // An immediate present also discards a pending batch picture, so a later RepaintBatch cannot
      // replace this one.
      unshown = std::move(pending_[slot]);
      pending_[slot] = SlotPicture();
      previous = std::move(shown_[slot]);
      shown_[slot] = picture;
    }
  }
  // The pictures replaced let go of their buffers here, outside the lock.
  if (!batch) RequestRepaint(picture.area);
}

void CViewDisplay::ForgetSlot(int slot) {
  if (slot < 0 || slot >= kShownSlots) return;
  // The locals are declared before the guard, so the old pictures are released after the lock is
  // let go.
  SlotPicture previous, unshown;
  std::lock_guard<std::mutex> shown(shownLock_);
  previous = std::move(shown_[slot]);
  shown_[slot] = SlotPicture();
  unshown = std::move(pending_[slot]);
  pending_[slot] = SlotPicture();
}

void CViewDisplay::PresentEmpty(int slot, const Rect& area, bool batch) {
  if (!initialized_ || area.IsEmpty()) return;
  {
    std::lock_guard<std::mutex> primary(primaryLock_);
    QPainter p(&primary_);
    p.fillRect(ToQRect(area), buttonShadow_);
  }
  // Forgetting the slot stops PaintSlot and PaintPrimary from drawing a stale picture over the
  // emptied area.
  ForgetSlot(slot);
  if (HasLogo()) {
    Rect fit = FitAspect(logoWidth_, logoHeight_, area.Width(), area.Height());
    // FitAspect gives coordinates relative to the area; shifting by the area's corner places the
    // logo on the primary.
    fit = {fit.left + area.left, fit.top + area.top, fit.right + area.left, fit.bottom + area.top};
    const Rect src{0, 0, logoWidth_, logoHeight_};
    BlitToPrimary(kLogoSurface, &src, fit);
  }
  if (!batch) RequestRepaint(area);
}

void CViewDisplay::RepaintBatch(const Rect& area) {
  if (!initialized_) return;
  std::array<SlotPicture, kShownSlots> replaced;
  {
    std::lock_guard<std::mutex> shown(shownLock_);
    for (int i = 0; i < kShownSlots; ++i) {
      // Only slots with a pending picture change; the others keep what they show.
      if (pending_[i].pixels == nullptr) continue;
      replaced[i] = std::move(shown_[i]);
      shown_[i] = std::move(pending_[i]);
      pending_[i] = SlotPicture();
    }
  }
  if (!area.IsEmpty()) RequestRepaint(area);
}

void CViewDisplay::RequestRepaint(const Rect& area) {
  QWidget* view = view_.data();
  if (view == nullptr) return;
  const QRect rect = ToQRect(area);
  // Runs on the view's (UI) thread; the QPointer drops the call if the view is gone.
  QPointer<QWidget> target(view);
  QMetaObject::invokeMethod(
      view, [target, rect] {
        if (target) target->update(rect);
      },
      Qt::QueuedConnection);
}

void CViewDisplay::PaintSlot(QPainter& painter, int slot, const QRect& area) {
  if (!initialized_ || area.isEmpty()) return;
  if (slot >= 0 && slot < kShownSlots) {
    std::lock_guard<std::mutex> shown(shownLock_);
    const SlotPicture& picture = shown_[slot];
    // A picture presented for another layout is not drawn: the slot is
    // presented again for this one.
    if (picture.pixels != nullptr && ToQRect(picture.area) == area) {
      DrawPictureInArea(painter, picture);
      return;
    }
  }
  std::lock_guard<std::mutex> primary(primaryLock_);
  // Otherwise, the same rectangle of the primary surface is shown.
  painter.drawImage(area, primary_, area);
}

void CViewDisplay::PaintPrimary(QPainter& painter, const QRect& rect) {
  if (!initialized_) return;
  // The pictures cover their whole areas (black bars included): the primary
  // surface is drawn only around them.
  QRegion uncovered(rect);
  {
    std::lock_guard<std::mutex> shown(shownLock_);
    for (const SlotPicture& picture : shown_) {
      if (picture.pixels == nullptr) continue;
      const QRect area = ToQRect(picture.area);
      const QRect part = area.intersected(rect);
      if (part.isEmpty()) continue;
      painter.save();
      // Clipping stops a picture that lies partly outside the rect from painting past it.
      if (part != area) painter.setClipRect(part, Qt::IntersectClip);
      DrawPictureInArea(painter, picture);
      painter.restore();
      // Covered parts are removed, so the primary is drawn only where no picture lies.
      uncovered -= part;
    }
  }
  if (uncovered.isEmpty()) return;
  std::lock_guard<std::mutex> primary(primaryLock_);
  // Each rectangle of what remains is copied from the primary at the same position.
  for (const QRect& r : uncovered) painter.drawImage(r, primary_, r);
}

QImage CViewDisplay::CopyOf(int surface) {
  if (surface == kPrimary) {
    if (!initialized_) return QImage();
    // The surface's size and format are fixed at initialisation.
    QImage copy(primary_.size(), primary_.format());
    QPainter p(&copy);
    // Built the way the view paints, so the copy includes pictures that never went into the
    // primary surface.
    PaintPrimary(p, copy.rect());
    return copy;
  }
  const QImage* image = SurfaceAt(surface);
  // Other surfaces are copied directly; the result is null for an unknown or missing surface.
  return image ? image->copy() : QImage();
}
