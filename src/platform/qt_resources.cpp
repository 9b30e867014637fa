/*
 * Loads numbered bitmaps and icons from the compiled-in Qt resources, registering them once per
 * process before the first lookup. Bitmaps are converted to 32-bit formats and can have their 3-D
 * greys recoloured from the application palette.
 */
#include "platform/qt_resources.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QString>

#include <mutex>

// The resource file is compiled into the static roreruv_ui library; its
// initialiser must be referenced explicitly or the linker drops it.
static void InitRoreruvResources() {
  Q_INIT_RESOURCE(roreruv);
}

static void EnsureResources() {
  static std::once_flag once;
  // call_once registers the resources a single time, even when the first loads run concurrently.
  std::call_once(once, InitRoreruvResources);
}

void Map3dColors(QImage& image) {
  if (image.isNull()) return;
  // Other formats are converted first, so that each scan line can be read as QRgb pixels.
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
  const QPalette palette = QGuiApplication::palette();
  const QRgb dark = palette.color(QPalette::Dark).rgb();
  const QRgb button = palette.color(QPalette::Button).rgb();
  const QRgb light = palette.color(QPalette::Light).rgb();
  // Only exact greys (equal red, green and blue) of 128, 192 or 223 are replaced. Every other
  // pixel, other greys included, is left alone.
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = row[x];
      const int r = qRed(p);
      if (r != qGreen(p) || r != qBlue(p)) continue;
      const int alpha = qAlpha(p);
      QRgb mapped;
      if (r == 128) mapped = dark;
      else if (r == 192) mapped = button;
      else if (r == 223) mapped = light;
      else continue;
      // The pixel keeps its own alpha; only its colour comes from the palette.
      row[x] = qRgba(qRed(mapped), qGreen(mapped), qBlue(mapped), alpha);
    }
  }
}

QImage LoadBitmapResource(int id, bool map3dColors) {
  EnsureResources();
  const QString path = QStringLiteral(":/bitmaps/%1.png").arg(id);
  // A missing id returns a null image without trying to load.
  if (!QFile::exists(path)) return QImage();
  QImage image(path);
  // A resource that exists but fails to decode also yields a null image.
  if (image.isNull()) return image;
  // Opaque pictures become 32-bit RGB; pictures with transparency keep it.
  image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                        : QImage::Format_RGB32);
  if (map3dColors) Map3dColors(image);
  return image;
}

QIcon LoadIconResource(int id) {
  EnsureResources();
  const QString path = QStringLiteral(":/icons/%1.png").arg(id);
  if (!QFile::exists(path)) return QIcon();
  return QIcon(path);
}
