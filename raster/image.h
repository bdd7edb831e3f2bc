// The multi-cell image (an image strip): one picture cut into equally wide cells, drawn one
// cell at a time by index. Plain data with no toolkit type, so that the model and the tests
// can build and inspect strips without a display.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A colour: a tint, a backdrop, a mark on the canvas. 0..255 a channel.
struct TRgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const TRgb&) const = default;
};

// 8-bit RGBA pixels, rows top to bottom, no padding between rows, not premultiplied.
struct TRgbaImage {
  int32_t width = 0;            // pixels
  int32_t height = 0;           // pixels
  std::vector<uint8_t> pixels;  // width * height * 4 bytes: R, G, B, A
};

struct TTintedCells;  // the drawing layer's tinted copies of a strip's cells

// The drawing layer's tinted copies of a strip's cells, empty and ready for any thread.
std::shared_ptr<TTintedCells> NewTintedCells();

struct TImageStrip {
  int32_t cellwidth = 0;          // pixels; the strip's width as drawing sees it
  int32_t cellheight = 0;         // pixels
  std::vector<TRgbaImage> cells;  // cell i is cells[i], each cellwidth x cellheight
  uint64_t serial = 0;  // unique per loaded strip; 0: its cells may change, nothing is kept
  // Kept with the strip, and shared by its copies (which have its serial and cells), so that
  // they go when the last copy goes: switching sets again and again piles nothing up.
  std::shared_ptr<TTintedCells> tinted = NewTintedCells();
};

// A fresh serial number for a strip (safe from any thread), so that a strip's tinted copies
// are only ever kept for cells that do not change.
uint64_t NextImageSerial();

// A new empty strip with a fresh serial, for strips that come and go (a loaded image set).
std::shared_ptr<TImageStrip> NewImageStrip();
