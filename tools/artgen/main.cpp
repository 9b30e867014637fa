// artgen: draws every bitmap and icon of the program into the res directory.
// Usage: artgen [RES_DIR]   (default: the source tree's res directory)
#include "art_sets.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
  // Draws off screen: no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString resDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(RORERUV_RES_DIR);

  artgen::ArtSet set;
  artgen::DrawMainWindowArt(set);
  artgen::DrawViewArt(set);
  artgen::DrawTreeArt(set);
  artgen::DrawPanelArt(set);
  artgen::DrawTimeBarArt(set);
  artgen::DrawDesktopIconArt(set);

  int failures = 0;
  for (const auto& [relative, image] : set) {
    const QString path = QDir(resDir).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Opaque pictures are stored as 24-bit RGB, the rest with alpha.
    const QImage out = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                               : image.convertToFormat(QImage::Format_RGB888);
    if (!out.save(path, "PNG")) {
      std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
      ++failures;
      continue;
    }
    std::printf("%-22s %4d x %3d\n", qPrintable(relative), out.width(), out.height());
  }
  return failures ? 1 : 0;
}
