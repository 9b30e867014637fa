#pragma once
// A plain RGB picture for the demo site's frames and logo, with rectangle
// fills and text in a small built-in 5x7 bitmap font.
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r, g, b;
};

class DemoCanvas {
 public:
  DemoCanvas(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  const uint8_t* Pixels() const { return pixels_.data(); }  // rows top to bottom, RGB

  void Fill(Rgb colour);
  void FillRect(int x, int y, int w, int h, Rgb colour);  // clipped
  // Vertical blend from `top` to `bottom` over the whole picture, in flat
  // bands of `band` rows (bands of 16 keep JPEG blocks flat and small).
  void VerticalGradient(Rgb top, Rgb bottom, int band = 1);
  void FillCircle(int cx, int cy, int radius, Rgb colour);
  // Text in the 5x7 font, each font pixel drawn as scale x scale; lower-case
  // letters are drawn as capitals, unknown characters as blanks.
  void DrawText(int x, int y, const std::string& text, int scale, Rgb colour);
  static int TextWidth(const std::string& text, int scale);

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};
