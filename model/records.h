// The records every other layer works on: joints, frames, animations and the character.
//
// Records are shared by reference (std::shared_ptr) and live as long as anything holds them.
// A frame owns its joints by value, so a frame kept alive by CurrentFrame stays drawable
// after its animation has been dropped from the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/text.h"

struct TFrame;

// One joint of one frame: a named skeleton point with a link to its parent joint.
struct TJoint {
  float x = 0;               // cell units: 0 = left edge, 1 = right edge of the character cell
  float y = 0;               // cell units: 0 = top edge, 1 = bottom edge; grows downwards
  int32_t id = 0;            // 0..65535 as loaded
  TJoint* parent = nullptr;  // an earlier joint of the same frame, or none for a root
  TFrame* frame = nullptr;   // the frame whose joints hold this joint
  std::string name;          // body-part name of the bone ending here; empty draws nothing
};

// One frame: the joints in file order, which is also the drawing order.
struct TFrame {
  int32_t num = 0;             // position in its animation, from 0
  std::vector<TJoint> joints;  // never reallocated once filled: parent links point into it

  TFrame() = default;
  TFrame(const TFrame&) = delete;  // parent and frame links point into this very object
  TFrame& operator=(const TFrame&) = delete;
};

// One animation: its frames in file order.
struct TAnim {
  std::vector<std::shared_ptr<TFrame>> framelist;
  std::string name;  // the file name it was loaded under; AnimList shows it
  std::string path;  // the file it was loaded from, as given; a character file saves it
};

// The appearance of the edited character: per body-part name, the cell shown and the tint,
// all kept as decimal text and read back with TextToInt.
struct TCharacter {
  TTextMap bodypart;   // cell index; a missing entry shows cell 0
  TTextMap bodypartr;  // tint red 0..255; "255" for every part of PartImages at creation
  TTextMap bodypartg;  // tint green
  TTextMap bodypartb;  // tint blue

  // Gives every part of the current PartImages the tint "255", "255", "255".
  TCharacter();

  // Draws CurrentFrame with this appearance onto the drawing layer's target (render/pose.cpp).
  void Draw() const;
  // Writes every animation of AnimList as one PNG sprite sheet with its atlas, with the
  // default export options (render/export.cpp).
  void Export(const std::string& path);
};
