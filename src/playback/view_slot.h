#pragma once
// One of the camera view's 64 slots: geometry, binding, decoded picture, zoom,
// the camera's recordings and the frame buffer the store loads into.
//
// Who touches what:
// - rect, boxes, zoom*: UI thread writes, playback thread reads; layout lock.
// - label, binding, state: UI thread, only while playback is stopped; the
//   playback thread reads state under the layout lock.
// - image*, picture*: written by whichever thread decodes (the playback thread
//   while playing, the UI thread while stopped) and read by repaints; guarded
//   by imageMutex, which is always the innermost view lock.
// - recordings, frame, decoder: one thread at a time: the playback thread
//   while it runs, the UI thread while stopped (every change of what is played
//   stops playback first).
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "playback/jpeg_decoder.h"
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
  std::unique_ptr<uint8_t[]> image;  // BGR rows top-down, imageWidth * imageHeight * 3
  int imageWidth = 0;
  int imageHeight = 0;
  int pictureWidth = 0;
  int pictureHeight = 0;
  int pictureFlag = 0;  // kPictureShown while a decoded picture is on show

  bool zoomOn = false;
  int zoomX = 0;
  int zoomY = 0;
  int zoomLevel = 0;

  bool fourthBoxFlag = false;  // never set; the fourth box stays empty
  int fourthBoxState = 1;

  SlotRecordings recordings;
  SlotFrameBuffer frame;
  CJpegDecoder decoder;
  // The frame the decoded image was made from (file path, frame instant,
  // JPEG size); a lookup that finds the same frame again skips the decode.
  // Same thread rules as `frame`; cleared whenever the image changes otherwise.
  std::string decodedPath;
  Instant decodedTime;
  size_t decodedSize = 0;
};
