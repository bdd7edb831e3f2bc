// The records of a skeleton's motion: joints, frames and animations.
//
// Records are shared by reference (std::shared_ptr) and live as long as anything holds them.
// A frame owns its joints by value, so a frame kept alive by the view (model/state.h) stays
// drawable after its animation has been dropped from the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TFrame;

// One joint of one frame: a named skeleton point with a link to its parent joint.
struct TJoint {
  float x = 0;               // cell units: 0 = left edge, 1 = right edge of the character cell
  float y = 0;               // cell units: 0 = top edge, 1 = bottom edge; grows downwards
  int32_t id = 0;            // 0..65535 as loaded
  TJoint* parent = nullptr;  // an earlier joint of the same frame, or none for a root
  TFrame* frame = nullptr;   // the frame whose joints hold this joint
  std::string name;          // body-part name of the bone ending here; empty draws nothing
  int32_t parentId = -1;     // 0..65535 as loaded, so that saving writes it back unchanged;
                             // -1 for a joint made here (the writer picks one for a root)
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
  std::string name;      // the file name it was loaded under; AnimList shows it
  std::string path;      // the file it was loaded from, as given; a character file saves it
  uint64_t version = 0;  // which content this is (model/anim_versions.h): 0 as read from a
                         // file never written by this program, else a number no other
                         // content had; an edited copy takes a new one
};
