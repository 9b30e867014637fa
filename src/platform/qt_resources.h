// Bitmap and icon resources of the program, looked up by numeric id in the
// compiled-in Qt resources (":/bitmaps/<id>.png", ":/icons/<id>.png").
#pragma once

#include <QIcon>
#include <QImage>

// Loads bitmap <id> as a 32-bit RGB image (ARGB when it has transparency). With map3dColors the pure greys
// 128, 192 and 223 take the application palette's dark, button and light
// colours, so 3-D faces follow the desktop's colours. A null image when the
// id does not exist.
QImage LoadBitmapResource(int id, bool map3dColors = true);

// Replaces the pure greys 128/192/223 of image in place by the palette's
// dark, button and light colours.
void Map3dColors(QImage& image);

// Loads icon <id>; a null icon when it does not exist.
QIcon LoadIconResource(int id);
