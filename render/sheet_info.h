// What a written sprite sheet holds, as the files beside it describe it: where every stored
// frame lies in the PNG, where it belongs in the full frame, and which frames make which
// animation. The export fills it; the atlas and the Godot resource are written from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TSheetRect {
  int32_t x = 0, y = 0;  // pixels: top-left corner in the sheet
  int32_t w = 0, h = 0;  // pixels
  bool operator==(const TSheetRect&) const = default;
};

// One frame of an animation as a game draws it.
struct TSheetFrame {
  TSheetRect rect;       // where its pixels lie in the sheet; identical frames share one
  int32_t left = 0;      // pixels: where rect's top-left corner lies in the full frame
  int32_t top = 0;       //   (0, 0 for a frame that is not trimmed)
  bool trimmed = false;  // rect is smaller than the full frame; the rest of the full frame
                         // is transparent
  bool operator==(const TSheetFrame&) const = default;
};

struct TSheetAnimation {
  std::string name;                 // distinct among the sheet's animations ("run", "run 2")
  std::vector<TSheetFrame> frames;  // in play order; empty for an animation without frames
};

struct TSheetInfo {
  std::string image;                        // the PNG's file name, without folders
  int32_t width = 0;                        // pixels: the whole sheet
  int32_t height = 0;                       // pixels
  int32_t frameSide = 0;                    // pixels: every full frame is frameSide x frameSide
  int32_t frameMs = 100;                    // milliseconds every frame lasts
  std::vector<TSheetAnimation> animations;  // in list order
};
