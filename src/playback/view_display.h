#pragma once
// The camera view's display: QImage surfaces in the roles of a page-flipping
// display (primary = what the view widget shows, back = composition, drawing
// surfaces = upload and the logo), pixel upload in the surfaces' format,
// stretching blits, the zoom outlines and the empty look. Presents slot
// pictures for the view core from the playback or the UI thread and asks the
// UI thread to repaint with a queued call, once per batch of slots.
//
// A slot's picture arrives decoded in the surfaces' 32-bit format at about
// the size it is shown. Presenting it only notes it (with a reference that
// keeps its buffer alive); the view's paint wraps it without a copy and
// stretches it straight into the window over the primary surface, so each
// picture's pixels are touched once between the decoder and the screen. The
// primary surface keeps the rest: the empty look and the logo. The back
// surface and drawing surfaces 0 and 1 are never written in the program:
// their memory is reserved but not made resident. Only the logo's rows of
// drawing surface 2 are.
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <mutex>

#include "playback/rect.h"
#include "playback/slot_presenter.h"

class QPainter;

class CViewDisplay : public ISlotPresenter {
 public:
  enum Surface { kPrimary = -2, kBack = -1 };  // drawing surfaces are 0, 1, 2
  static constexpr int kDrawingSurfaceCount = 3;
  static constexpr int kFrameSurface = 0;
  static constexpr int kLogoSurface = 2;

  // Makes a surface of the given role (kPrimary, kBack or a drawing surface
  // index); a null image is an allocation failure. Replaceable for tests.
  using SurfaceFactory = std::function<QImage(int role, int width, int height, QImage::Format)>;

  // `format`: the pixel format of every surface (the screen's).
  explicit CViewDisplay(QImage::Format format = QImage::Format_RGB32);
  void SetSurfaceFactory(SurfaceFactory factory) { factory_ = std::move(factory); }

  // Creates the surfaces for `view`; shows a message and returns false on the
  // first failure. UI thread.
  bool InitDisplay(QWidget* view, int drawingSurfaceCount, int screenWidth, int screenHeight,
                   int maxFrameWidth, int maxFrameHeight);
  bool IsInitialized() const { return initialized_; }
  // -1 until the first upload, then 0 XRGB32, 1 RGB565, 2 RGB555, 3 24-bit.
  int PixelFormatCode() const { return pixelFormat_; }

  // BGR rows (top-down, or bottom-up for the second) into a drawing surface;
  // the part beyond the surface is cut off.
  bool UploadFrame(int surface, const uint8_t* bgr, int width, int height);
  bool UploadBitmapBottomUp(int surface, const uint8_t* bgr, int width, int height);

  // Stretching copies; `src` null means the whole surface. Blits into the
  // primary surface take the primary lock.
  bool BlitToBack(int surface, const Rect* src, const Rect& dst);
  bool BlitToPrimary(int surface, const Rect* src, const Rect& dst);
  bool BlitBackToPrimary(const Rect& src, const Rect& dst);
  bool FillBackBlack();
  // Only `area` of the back surface (all a slot's composition uses).
  bool FillBackBlack(const Rect& area);

  // Loads "Logo/logo.bmp" (relative to the working directory) into drawing
  // surface 2; "Unable to load the logo image!" when it cannot.
  bool LoadLogo(const QString& path = QStringLiteral("Logo/logo.bmp"));
  bool HasLogo() const { return logoWidth_ > 0; }
  int LogoWidth() const { return logoWidth_; }
  int LogoHeight() const { return logoHeight_; }

  // ISlotPresenter
  void PresentPicture(int slot, const SlotPicture& picture, bool batch) override;
  void PresentEmpty(int slot, const Rect& area, bool batch) override;
  void RepaintBatch(const Rect& area) override;
  void ForgetSlot(int slot) override;

  // Draws a slot's picture area `area` with `painter` (the view's paint):
  // the picture last presented for the slot, stretched there, if it was
  // presented for this same area; else the primary surface (the empty look).
  void PaintSlot(QPainter& painter, int slot, const QRect& area);
  // Draws what the display shows in `rect`: the primary surface, and over it
  // every picture presented, stretched into its area.
  void PaintPrimary(QPainter& painter, const QRect& rect);
  // A copy of a surface, for tests and screenshots; the primary surface with
  // the slots' pictures drawn over it, as the view shows it.
  QImage CopyOf(int surface);

 private:
  QImage* SurfaceAt(int surface);
  bool Upload(int surface, const uint8_t* bgr, int width, int height, bool bottomUp);
  bool Blit(QImage& dst, const QImage& src, const Rect& srcRect, const Rect& dstRect);
  void RequestRepaint(const Rect& area);

  QImage::Format format_;
  SurfaceFactory factory_;
  bool initialized_ = false;
  QPointer<QWidget> view_;
  QColor buttonShadow_;
  int pixelFormat_ = -1;  // written under the drawing lock or at init

  // Drawing surface 0 and the back surface are shared by all slots: the view's
  // drawing lock guards them. The primary surface is guarded by primaryLock_.
  QImage primary_;
  QImage back_;
  std::array<QImage, kDrawingSurfaceCount> drawing_;
  std::mutex primaryLock_;

  // The picture each slot shows, drawn over the primary surface by the
  // view's paint; no pixels while the slot shows the empty look or is off
  // the page. Written by the presenting thread, read by the paint (UI
  // thread); shownLock_, never held together with primaryLock_.
  static constexpr int kShownSlots = 64;
  std::array<SlotPicture, kShownSlots> shown_;
  // Pictures of a batch, shown together when the batch's repaint is asked
  // for, so that no paint shows part of a page's new pictures; shownLock_.
  std::array<SlotPicture, kShownSlots> pending_;
  std::mutex shownLock_;

  // Set once at initialisation on the UI thread.
  int logoWidth_ = 0;
  int logoHeight_ = 0;
};
