// The choices an export is made with besides the pose and appearance: what lies behind the
// character, the space between cells, the frame duration the atlas states, the side of every
// frame, how the sheet is laid out, and which files are written. One record shared by the window,
// charmaker-export and character files.
#pragma once

#include <cstdint>
#include <string>

enum class TBackground {
  Magenta,      // opaque (255, 0, 255): the colour key older pipelines expect
  Transparent,  // (0, 0, 0, 0) where nothing covers a cell; partial alpha kept
  Colour,       // opaque (red, green, blue)
};

constexpr int32_t kMaxPadding = 64;             // pixels
constexpr int32_t kMinFrameMs = 1;              // milliseconds
constexpr int32_t kMaxFrameMs = 60000;          // milliseconds
constexpr int32_t kMinFrameSide = 8;            // pixels: the smallest frame size that can be asked
constexpr int32_t kMaxFrameSide = 4096;         // pixels
constexpr int32_t kDefaultMaxSheetSide = 4096;  // pixels: a packed sheet's default max size
// A packed sheet is held whole in memory: 8192 x 8192 RGBA is 256 MiB, the export's band budget.
constexpr int32_t kMaxSheetSide = 8192;  // pixels

enum class TPreviewKind { None, Gif, Webp };

enum class TPngSize {
  Normal,  // zlib level 8 (7 packed): within a few per cent of the smallest, at about today's speed
  Small,   // zlib level 9: the smallest, up to several times slower on busy sheets
};

enum class TSheetKind {
  Rows,    // one row of full frames per animation, in list order
  Packed,  // trimmed frames, identical ones stored once, packed within maxSize
};

// Every field but the background's has its row in model/export_option_table.cpp.
struct TExportOptions {
  TBackground background = TBackground::Magenta;
  uint8_t red = 255, green = 0, blue = 255;  // the colour of TBackground::Colour, 0..255 each
  int32_t padding = 0;    // pixels, 0..kMaxPadding: transparent, around and between cells
  int32_t frameMs = 100;  // milliseconds every frame lasts, kMinFrameMs..kMaxFrameMs (atlas)
  bool split = false;     // one PNG and atlas per animation (NAME-ANIMATION.png) in place of one
  bool atlas = true;      // write NAME.json beside each PNG
  int32_t frameSize = 0;  // pixels on a side of every frame, kMinFrameSide..kMaxFrameSide;
                          // 0 = automatic: the set's cell size x zoom
  TSheetKind layout = TSheetKind::Rows;
  int32_t maxSize = kDefaultMaxSheetSide;  // pixels: a packed sheet's largest width and height,
                                           // kMinFrameSide..kMaxSheetSide
  bool godot = false;                      // write NAME.tres (Godot 4 SpriteFrames) beside each PNG
  TPreviewKind preview = TPreviewKind::None;  // one looping NAME-ANIMATION.gif or .webp per
                                              // animation with frames
  TPngSize png = TPngSize::Normal;            // how hard the sheets' compression works
  bool sceneSteps = false;  // a Godot scene's keys hold until the next, as the sheet's frames do,
                            // instead of moving smoothly between them
  bool operator==(const TExportOptions&) const = default;
};

// Reads "magenta", "transparent" or "R,G,B" (each a whole number 0..255, no spaces) into
// options' background. Raises EMessage naming the accepted forms for any other text.
void ParseBackground(const std::string& text, TExportOptions& options);
// The background as ParseBackground reads it back.
std::string BackgroundText(const TExportOptions& options);

// Raises EMessage when a number option lies outside its range, naming the range; an automatic
// one may also be 0. Made from the rows, so defined beside them (model/export_option_table.cpp).
void CheckExportOptions(const TExportOptions& options);
