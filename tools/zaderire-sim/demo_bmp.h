#pragma once
// Writes a picture as an uncompressed 24-bit BMP (bottom-up BGR rows padded
// to four bytes).
#include <string>

class DemoCanvas;

bool WriteBmp24(const std::string& path, const DemoCanvas& picture);
