// The sample skeleton and its animations. Poses are given as bone angles and turned into
// joint positions by forward kinematics, so bones keep the length their cells are drawn for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/records.h"

// Angles in degrees, measured from straight down towards the character's front (+x).
struct TLimbPose {
  float thigh = 0;     // upper leg from the hip
  float knee = 0;      // bend of the lower leg backwards, relative to the upper leg
  float foot = 90;     // foot from straight down; 90 is level, more lifts the toes
  float shoulder = 0;  // upper arm from the shoulder
  float elbow = 0;     // bend of the lower arm forwards, relative to the upper arm
  float wrist = 0;     // bend of the hand forwards, relative to the lower arm
};

struct TPose {
  TLimbPose back;      // the far limbs, drawn behind the torso
  TLimbPose front;     // the near limbs, drawn over it
  float lean = 0;      // torso tilt forwards from upright
  float nod = 0;       // head tilt forwards, relative to the torso
  float hipx = 0.49f;  // cell units
  float lift = 0;      // cell units the lowest sole is above the ground
};

// One frame of the sample skeleton in pose: the hip root, the shoulder point, then the
// named joints in drawing order (far leg, far arm, torso, near leg, near arm, head).
std::shared_ptr<TFrame> PoseFrame(const TPose& pose, int32_t num);

// name -> the animation the samples ship under that name.
std::vector<std::shared_ptr<TAnim>> SampleAnimations();
