#pragma once
// Bitmap and icon resources by numeric id. Until the resource module is in the
// tree the lookups find nothing, so buttons draw no image.
#include <QIcon>
#include <QImage>

#if __has_include("platform/qt_resources.h")
#include "platform/qt_resources.h"
#else
inline QImage LoadBitmapResource(int, bool = true) { return QImage(); }
inline QIcon LoadIconResource(int) { return QIcon(); }
#endif
