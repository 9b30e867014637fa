// The application icon at the sizes of the desktop's icon theme.
#include "art_sets.h"

namespace artgen {

void DrawDesktopIconArt(ArtSet& set) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    set[QStringLiteral("desktop/icons/roreruv-%1.png").arg(size)] = AppIcon(size);
}

}  // namespace artgen
