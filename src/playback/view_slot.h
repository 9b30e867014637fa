#pragma once
// One of the camera view's 64 slots: geometry, binding, decoded picture, zoom,
// the camera's recordings and the frame buffer the store loads into.
//
// Who touches what:
// - rect, boxes, zoom*: UI thread writes, playback thread reads; layout lock.
// - label, binding, state: UI thread, only while playback is stopped; the
//   playback thread reads state under the layout lock.
// - frame, frameShown, frameDamaged, decoder, buffers, decoded*: frameMutex.
//   The playback thread's lookups (to swap in what they read) and the
//   decodes of its pool hold it; so does the UI thread when it decodes a
//   slot that came onto the page.
// - lookup: only the thread looking frames up (see below); no lock.
// - image*, picture*, shown*: written by whichever thread decodes or
//   presents, read by repaints; imageMutex, the innermost view lock but for
//   the display's own.
// - recordings: the playback thread while it runs, the UI thread while
//   stopped (every change of what is played stops playback first). The day
//   follower merges a growing day's files by the same rule and also holds
//   frameMutex meanwhile, since a slot's file paths are read under it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "playback/jpeg_decoder.h"
#include "playback/picture_buffers.h"
#include "playback/rect.h"
#include "playback/slot_layouter.h"
#include "store/recording_file.h"
#include "store/slot_recordings.h"

constexpr int kSlotUnbound = 0;
constexpr int kSlotBound = 2;
constexpr int kPictureShown = 4096;
constexpr int kZoomLevelMin = -10;
constexpr int kZoomLevelMax = 5;

struct ViewSlot {
  Rect rect;           // empty when the slot is not on the current page
  SlotSubRects boxes;  // derived from rect

  std::string label;  // camera directory name; empty when unbound
  int serverIndex = -1;
  int channelIndex = -1;
  int serverType = 0;
  int state = kSlotUnbound;

  std::mutex imageMutex;
  // The picture on show, decoded at the DCT scale imageScale/8: 32-bit
  // pixels (bytes B, G, R, 0xFF) of imageDecodedWidth x imageDecodedHeight,
  // rows imageStride bytes apart. imageWidth x imageHeight is the frame's own
  // size, in which fitting and zoom are worked out. Only slots on the page
  // hold one. The display keeps a reference to the picture it shows and
  // stretches it when the view paints, so a buffer is written only while no
  // one else holds it.
  std::shared_ptr<uint8_t[]> image;
  int imageWidth = 0;
  int imageHeight = 0;
  int imageDecodedWidth = 0;
  int imageDecodedHeight = 0;
  int imageStride = 0;
  int imageScale = 0;
  uint64_t imageSerial = 0;  // changes with every new picture
  int pictureWidth = 0;
  int pictureHeight = 0;
  int pictureFlag = 0;  // kPictureShown while a decoded picture is on show
  // What the display last got for this slot, so that a tick showing the same
  // picture in the same place draws nothing. Cleared by every layout.
  bool shownValid = false;
  uint64_t shownSerial = 0;  // 0: the empty look
  Rect shownArea;
  bool shownZoomOn = false;
  Rect shownZoomRegion;

  bool zoomOn = false;
  int zoomX = 0;
  int zoomY = 0;
  int zoomLevel = 0;

  bool fourthBoxFlag = false;  // never set; the fourth box stays empty
  int fourthBoxState = 1;

  SlotRecordings recordings;

  std::mutex frameMutex;
  SlotFrameBuffer frame;
  // A lookup reads the file into this buffer with no lock held and then swaps
  // it with `frame` under the frame lock, so a read that hangs on a stalled
  // share never holds up the user interface, which takes that lock to draw.
  // Only the thread that looks up touches it: the playback thread while it
  // runs, the UI thread (seeks, steps, day selection) while it does not.
  SlotFrameBuffer lookup;
  // The last lookup found a frame (the slot shows a picture, whether or not
  // it is on the page and decoded).
  bool frameShown = false;
  // The frame in the buffer could not be decoded; the slot shows its empty look.
  bool frameDamaged = false;
  CJpegDecoder decoder;
  // Where the next picture is decoded before it replaces `image`.
  CPictureBuffers buffers;
  // The frame the picture on show was made from (file path, frame instant,
  // JPEG size); a lookup that finds the same frame again and needs the same
  // scale skips the decode. Cleared whenever the picture changes otherwise.
  std::string decodedPath;
  Instant decodedTime;
  size_t decodedSize = 0;
};
