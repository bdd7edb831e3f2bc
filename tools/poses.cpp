/*
 * Turns bone angles into frames of joints and strings them into looping animations. A pose
 * function maps a phase to a TPose, Loop samples it at even steps, and PoseFrame hangs the limbs
 * from a hip at the origin, shifts the result onto the ground and adds the joints through
 * TFrameBuilder. Joints point at one another inside the frame's own array, so a parent has to be
 * added before its children. The T-pose skips the angles and places its joints directly.
 */
#include "tools/poses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/parts.h"

namespace {
constexpr float kGround = 0.96f;                               // cell units
constexpr float kShoulderDrop = 7.0f / float(kSampleSetSize);  // below the neck
constexpr float kSoleDepth = 8.0f / float(kSampleSetSize);     // below the foot's bone
constexpr float kPi = std::numbers::pi_v<float>;

struct TPoint {
  float x = 0, y = 0;
};

// y grows downwards, so 0 degrees goes straight down, 90 towards +x and 180 straight up; from (0,
// 0), 90 degrees and length 0.2 give about (0.2, 0).
TPoint Along(TPoint from, float degrees, float length) {
  float r = degrees * kPi / 180;
  return TPoint{from.x + std::sin(r) * length, from.y + std::cos(r) * length};
}

struct TFrameBuilder {
  std::shared_ptr<TFrame> frame = std::make_shared<TFrame>();
  // The count must cover every later Add: joints hold raw pointers into this array, and a
  // push_back that reallocated would leave them dangling.
  explicit TFrameBuilder(size_t count) { frame->joints.reserve(count); }
  size_t Add(const char* name, TPoint at, int parent) {
    TJoint joint;
    joint.id = int32_t(frame->joints.size());
    joint.name = name;
    joint.x = at.x;
    joint.y = at.y;
    joint.frame = frame.get();
    joint.parent = parent < 0 ? nullptr : &frame->joints[size_t(parent)];
    frame->joints.push_back(joint);
    return frame->joints.size() - 1;
  }
};

struct TLeg {
  TPoint knee, ankle, toe;
  float footangle = 90;
};
TLeg PlaceLeg(TPoint hip, const TLimbPose& limb) {
  TLeg leg;
  leg.knee = Along(hip, limb.thigh, BoneLength(kUpperLeg));
  // The knee bends backwards, so its angle is subtracted: thigh 24 and knee 5 put the shin at 19
  // degrees. The foot's angle is absolute and doesn't follow the shin.
  float shin = limb.thigh - limb.knee;
  leg.ankle = Along(leg.knee, shin, BoneLength(kLowerLeg));
  leg.footangle = limb.foot;
  leg.toe = Along(leg.ankle, limb.foot, BoneLength(kFoot));
  return leg;
}
// The lowest point of the sole, in cell units.
float SoleBottom(const TLeg& leg) {
  // Minus 90 turns the foot's direction into the one towards its sole: a level foot at 90 gives 0,
  // straight down. Both ends are measured because a tilted foot touches with its heel or its toe.
  TPoint heel = Along(leg.ankle, leg.footangle - 90, kSoleDepth);
  TPoint toe = Along(leg.toe, leg.footangle - 90, kSoleDepth);
  return std::max(heel.y, toe.y);
}
}  // namespace

std::shared_ptr<TFrame> PoseFrame(const TPose& pose, int32_t num) {
  // Hang everything from a hip at the origin first, then stand the lowest sole on the ground.
  TPoint hip;
  TLeg backLeg = PlaceLeg(hip, pose.back), frontLeg = PlaceLeg(hip, pose.front);
  // The larger y is the lower sole. If it lies 0.5 below the hip and lift is 0, drop is 0.46,
  // which puts that sole at 0.96 and the hip at 0.46.
  float drop = kGround - pose.lift - std::max(SoleBottom(backLeg), SoleBottom(frontLeg));
  auto place = [&](TPoint p) { return TPoint{p.x + pose.hipx, p.y + drop}; };

  float torsoAngle = 180 - pose.lean;
  TPoint neck = Along(hip, torsoAngle, BoneLength(kTorso));
  TPoint shoulder = Along(hip, torsoAngle, BoneLength(kTorso) - kShoulderDrop);
  TPoint crown = Along(neck, torsoAngle - pose.nod, BoneLength(kHead));

  // The root, the shoulder, twelve limb joints, the torso and the head make 16; adding a joint
  // below means raising this count.
  TFrameBuilder b(16);
  size_t root = b.Add("", place(hip), -1);
  // The shoulder hangs from the root and not from the neck, so the far arm can be added before the
  // torso.
  size_t shoulderJoint = b.Add("", place(shoulder), int(root));
  auto addLeg = [&](const TLeg& leg) {
    size_t knee = b.Add("upperleg", place(leg.knee), int(root));
    size_t ankle = b.Add("lowerleg", place(leg.ankle), int(knee));
    b.Add("foot", place(leg.toe), int(ankle));
  };
  auto addArm = [&](const TLimbPose& limb) {
    TPoint elbow = Along(shoulder, limb.shoulder, BoneLength(kUpperArm));
    float forearm = limb.shoulder + limb.elbow;
    TPoint wrist = Along(elbow, forearm, BoneLength(kLowerArm));
    TPoint fingers = Along(wrist, forearm + limb.wrist, BoneLength(kHand));
    size_t e = b.Add("upperarm", place(elbow), int(shoulderJoint));
    size_t w = b.Add("lowerarm", place(wrist), int(e));
    b.Add("hand", place(fingers), int(w));
  };
  addLeg(backLeg);
  addArm(pose.back);
  size_t neckJoint = b.Add("torso", place(neck), int(root));
  addLeg(frontLeg);
  addArm(pose.front);
  b.Add("head", place(crown), int(neckJoint));
  b.frame->num = num;
  return b.frame;
}

namespace {
using TPoseAt = TPose (*)(float phase);  // phase 0..2 pi over one loop

float Positive(float v) {
  return std::max(0.0f, v);
}
// A smooth bump of width w around c on the loop t = 0..1.
float Bump(float t, float c, float w) {
  // The distance wraps around the loop: t = 0.02 is 0.14 away from c = 0.88, not 0.86, so the bump
  // carries on where the loop restarts.
  float d = std::abs(t - c);
  d = std::min(d, 1 - d);
  return std::exp(-(d / w) * (d / w));
}

TPose Walk(float p) {
  TPose pose;
  auto leg = [](TLimbPose& limb, float q) {
    limb.thigh = 24 * std::sin(q);
    // bend is zero for half the cycle, when the leg is nearly straight, and squaring it makes the
    // bend start gently; the knee ranges from 5 to 47 degrees.
    float bend = Positive(std::cos(q + 0.7f));
    limb.knee = 5 + 42 * bend * bend;
    limb.foot = 90 + 12 * std::sin(q) - 0.4f * (limb.thigh - limb.knee);
    limb.shoulder = -18 * std::sin(q);
    limb.elbow = 14 + 16 * Positive(-std::sin(q));
    limb.wrist = 6;
  };
  leg(pose.front, p);
  leg(pose.back, p + kPi);
  pose.lean = 5;
  pose.nod = -3 + 2 * std::sin(2 * p);
  return pose;
}

TPose Run(float p) {
  TPose pose;
  auto leg = [](TLimbPose& limb, float q) {
    limb.thigh = 10 + 40 * std::sin(q);
    float bend = Positive(std::cos(q + 0.9f));
    // Positive has to clamp bend first: pow of a negative number with exponent 1.5 is NaN.
    limb.knee = 18 + 80 * std::pow(bend, 1.5f);
    limb.foot = 90 + 18 * std::sin(q) - 0.3f * (limb.thigh - limb.knee);
    limb.shoulder = 5 - 50 * std::sin(q);
    limb.elbow = 75 + 15 * std::sin(q);
    limb.wrist = 10;
  };
  leg(pose.front, p);
  leg(pose.back, p + kPi);
  pose.lean = 14;
  pose.nod = -8;
  pose.lift = 0.03f * Positive(std::sin(2 * p - 0.6f));
  return pose;
}

TPose Idle(float p) {
  TPose pose;
  float breath = std::sin(p);
  pose.front = {4, 5, 90, 6 + 2 * breath, 12 + 4 * breath, 4};
  pose.back = {-4, 5, 92, -4 - 2 * breath, 10 + 3 * breath, 4};
  pose.lean = 1.5f + 1.5f * breath;
  pose.nod = 2 * std::sin(p + 0.8f);
  pose.hipx = 0.49f + 0.006f * std::sin(p);
  return pose;
}

TPose Jump(float p) {
  float t = p / (2 * kPi);
  float crouch = Bump(t, 0.14f, 0.08f) + Bump(t, 0.88f, 0.08f);
  // air is a half sine between the two crouches, with its peak of 1 at t = 0.5. In frame 8 of 16
  // that gives lift 0.07, a front thigh of about 26 and a knee of about 40 degrees.
  float air = (t > 0.25f && t < 0.75f) ? std::sin(kPi * (t - 0.25f) / 0.5f) : 0;
  TPose pose;
  auto leg = [&](TLimbPose& limb, float spread) {
    limb.thigh = 45 * crouch + 22 * air + spread;
    limb.knee = 90 * crouch + 40 * air;
    limb.foot = 90 - 25 * air + 0.5f * (limb.thigh - limb.knee) * (1 - air);
    limb.shoulder = -35 * crouch + 125 * air;
    limb.elbow = 15 + 15 * air;
    limb.wrist = 5;
  };
  leg(pose.front, 4);
  leg(pose.back, -4);
  pose.back.shoulder -= 10;
  pose.lean = 4 + 28 * crouch;
  pose.nod = -6 * crouch - 4 * air;
  pose.lift = 0.07f * air;
  return pose;
}

TPose Wave(float p) {
  TPose pose = Idle(p);
  // Replaces the front arm and the nod only, so the legs, the far arm and the breathing stay as
  // Idle set them.
  pose.front.shoulder = 150 + 4 * std::sin(p);
  pose.front.elbow = 22 + 24 * std::sin(p);
  pose.front.wrist = 12 * std::sin(p - 0.6f);
  pose.nod = 4;
  return pose;
}

std::shared_ptr<TAnim> Loop(const std::string& name, int32_t frames, TPoseAt poseAt) {
  auto anim = std::make_shared<TAnim>();
  anim->name = name;
  for (int32_t k = 0; k < frames; ++k) {
    // Dividing by frames and not by frames - 1 leaves out phase 2 pi, which would show the first
    // pose twice: 12 frames step by 30 degrees.
    anim->framelist.push_back(PoseFrame(poseAt(2 * kPi * float(k) / float(frames)), k));
  }
  return anim;
}

// The pose a drawing is made in: arms out level, legs straight down from hips of their own, feet
// forward. Every bone is level or upright and no two bones of one part overlap, so each part
// can be painted on its own; every joint lies on a twelfth of the cell, a whole pixel at the
// sample sets' cell sizes (240 and 36), so each bone is a whole number of pixels long.
std::shared_ptr<TAnim> TPoseAnimation() {
  auto at = [](int x, int y) { return TPoint{float(x) / 12, float(y) / 12}; };
  // Each leg adds a hip joint of its own, so this needs 18 places where PoseFrame needs 16.
  TFrameBuilder b(18);
  size_t hip = b.Add("", at(6, 7), -1);
  size_t shoulder = b.Add("", at(6, 5), int(hip));
  auto addLeg = [&](int x) {
    size_t legHip = b.Add("", at(x, 7), int(hip));
    size_t knee = b.Add("upperleg", at(x, 9), int(legHip));
    size_t ankle = b.Add("lowerleg", at(x, 11), int(knee));
    b.Add("foot", at(x + 1, 11), int(ankle));
  };
  auto addArm = [&](int side) {
    size_t elbow = b.Add("upperarm", at(6 + 2 * side, 5), int(shoulder));
    size_t wrist = b.Add("lowerarm", at(6 + 4 * side, 5), int(elbow));
    b.Add("hand", at(6 + 5 * side, 5), int(wrist));
  };
  addLeg(5);
  addArm(-1);
  size_t neck = b.Add("torso", at(6, 4), int(hip));
  addLeg(7);
  addArm(+1);
  b.Add("head", at(6, 2), int(neck));
  auto anim = std::make_shared<TAnim>();
  anim->name = "tpose";
  anim->framelist.push_back(b.frame);
  return anim;
}
}  // namespace

std::vector<std::shared_ptr<TAnim>> SampleAnimations() {
  return {Loop("default", 12, Walk), Loop("idle", 16, Idle), Loop("run", 10, Run),
          Loop("jump", 16, Jump),    Loop("wave", 12, Wave), TPoseAnimation()};
}
