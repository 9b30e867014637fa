// The groups of pictures the generator draws, each into the shared set.
#pragma once

#include "art_kit.h"

namespace artgen {

void DrawMainWindowArt(ArtSet& set);    // icon 128, strips 140-145, 149, 146
void DrawDesktopIconArt(ArtSet& set);   // the icon of the desktop menu, 16 to 256 px
void DrawViewArt(ArtSet& set);          // popup icons 147, split-mode icons 150, zoom icons 153, 154
void DrawTreeArt(ArtSet& set);          // tree tabs 130, 132, 133, item images 134
void DrawPanelArt(ArtSet& set);         // calendar 155, 156, control panel 157-178
void DrawTimeBarArt(ArtSet& set);       // time bars 179, 180, 181

// The application icon at size x size pixels, drawn as vector art.
QImage AppIcon(int size);

}  // namespace artgen
