// The choices an export is made with besides the pose and appearance: what lies behind the
// character, the space between cells, the frame duration the atlas states, and which files
// are written. One record shared by the window, charmaker-export and character files.
#pragma once

#include <cstdint>
#include <string>

enum class TBackground {
  Magenta,      // opaque (255, 0, 255): the colour key older pipelines expect
  Transparent,  // (0, 0, 0, 0) where nothing covers a cell; partial alpha kept
  Colour,       // opaque (red, green, blue)
};

constexpr int32_t kMaxPadding = 64;     // pixels
constexpr int32_t kMinFrameMs = 1;      // milliseconds
constexpr int32_t kMaxFrameMs = 60000;  // milliseconds

struct TExportOptions {
  TBackground background = TBackground::Magenta;
  uint8_t red = 255, green = 0, blue = 255;  // the colour of TBackground::Colour, 0..255 each
  int32_t padding = 0;    // pixels, 0..kMaxPadding: transparent, around and between cells
  int32_t frameMs = 100;  // milliseconds every frame lasts, kMinFrameMs..kMaxFrameMs (atlas)
  bool split = false;     // one PNG and atlas per animation (NAME-ANIMATION.png) in place of one
  bool atlas = true;      // write NAME.json beside each PNG
  bool operator==(const TExportOptions&) const = default;
};

// Reads "magenta", "transparent" or "R,G,B" (each a whole number 0..255, no spaces) into
// options' background. Raises EMessage naming the accepted forms for any other text.
void ParseBackground(const std::string& text, TExportOptions& options);
// The background as ParseBackground reads it back.
std::string BackgroundText(const TExportOptions& options);

// Raises EMessage when padding or frameMs lies outside its range.
void CheckExportOptions(const TExportOptions& options);
