/*
 * Paints four variants of each robot body part from simple metal shapes. DrawRobotCells picks the
 * list of drawing functions for a part's name, and DrawCells runs each on a cell of its own and
 * collects the images. Coordinates are view pixels with the parent joint at (0, 0), and within a
 * drawing the shapes go from back to front, so changing the order of calls changes what is hidden.
 */
#include "tools/robot_art.h"

#include <functional>
#include <string>

#include "tools/shapes.h"

namespace {
const TColour kSteel = Rgb(214, 218, 222);
const TColour kSteel2 = Rgb(184, 189, 195);
const TColour kDarkSteel = Rgb(120, 125, 132);
const TColour kBolt = Rgb(160, 165, 172);
const TColour kGlow = Rgb(225, 244, 250);
const TColour kLine = Rgb(50, 54, 60);

TStyle Metal(TColour fill) {
  TStyle style;
  style.fill = fill;
  style.line = kLine;
  return style;
}
void Rivet(TCell& c, float x, float y) {
  TStyle style = Metal(kBolt);
  // The default width of 1.5 is more than the radius of 1.4, so the outline would reach the middle
  // and tint it; 0.8 leaves the centre in the bolt's colour.
  style.linewidth = 0.8f;
  Paint(c, Circle(x, y, 1.4f), style);
  Paint(c, Circle(x - 0.4f, y - 0.4f, 0.5f), Flat(Rgb(255, 255, 255), 0.7f));
}

using TDrawCell = std::function<void(TCell&)>;
std::vector<TRgbaImage> DrawCells(const TPartSize& part, const std::vector<TDrawCell>& cells) {
  std::vector<TRgbaImage> images;
  for (const TDrawCell& draw : cells) {
    // A new cell starts fully transparent, so nothing carries over from the drawing before; the
    // images keep the order of the list.
    TCell cell(part.length, part.thickness, part.dir);
    draw(cell);
    images.push_back(ToImage(cell));
  }
  return images;
}

// An opaque plate over the whole cell, in view coordinates x0..x1, y0..y1.
void Plate(TCell& c, float x0, float y0, float x1, float y1, TColour fill) {
  // FillCell ignores the coordinates and overwrites the whole cell, so Plate has to be the first
  // call of a drawing. Later Paint calls keep the alpha at 1.
  FillCell(c, kDarkSteel);
  Paint(c, Box(x0 + 1.5f, y0 + 1.5f, x1 - 1.5f, y1 - 1.5f, 3), Metal(fill));
  for (float x : {x0 + 5, x1 - 5})
    for (float y : {y0 + 5, y1 - 5}) Rivet(c, x, y);
}

// Head: neck at (0, 0), crown at (0, -48), face towards +x.
void Neck(TCell& c) {
  // Reaches to y = 1, past the cell's edge at the joint, so the rounded corners there are cut off.
  Paint(c, Box(-5, -10, 5, 1, 1), Metal(kDarkSteel));
  for (float y : {-7.f, -3.f}) Paint(c, Box(-6, y - 1, 6, y + 1, 1), Metal(kSteel2));
}
std::vector<TDrawCell> HeadCells() {
  return {
      [](TCell& c) {  // box head with an antenna
        // The neck goes first in each head: the head shape then covers its top pixel or two, which
        // hides the join.
        Neck(c);
        Paint(c, Capsule(-3, -40, -5, -46, 1, 1), Metal(kSteel2));
        Paint(c, Circle(-5, -46, 2), Metal(kGlow));
        // Painted after the antenna, so that the rod's foot at y = -40 disappears behind the head,
        // whose top edge is at -42.
        Paint(c, Box(-15, -42, 17, -9, 4), Metal(kSteel));
        Paint(c, Box(5, -32, 18, -24, 2), Metal(kDarkSteel));
        Paint(c, Circle(12, -28, 2.5), Metal(kGlow));
        Paint(c, Box(6, -17, 16, -13, 1), Metal(kSteel2));
        Rivet(c, -11, -38), Rivet(c, -11, -13), Rivet(c, 12, -38);
      },
      [](TCell& c) {  // dome with a porthole eye
        Neck(c);
        // Union gives the dome and the box one outline; painted one by one, the second would draw
        // its line across the first. The circle spans x -16..18, the same as the box.
        Paint(c, Union(Circle(1, -27, 17), Box(-16, -27, 18, -9, 3)), Metal(kSteel));
        Paint(c, Circle(9, -27, 6), Metal(kSteel2));
        Paint(c, Circle(9, -27, 4), Metal(kGlow));
        Paint(c, Box(-16, -22, 18, -19, 0), Flat(kDarkSteel));
        Rivet(c, -9, -14), Rivet(c, 0, -14), Rivet(c, 9, -14);
      },
      [](TCell& c) {  // screen face
        Neck(c);
        Paint(c, Box(-16, -44, 18, -8, 6), Metal(kSteel2));
        Paint(c, Box(-6, -39, 15, -13, 4), Metal(kDarkSteel));
        Paint(c, Box(-4, -37, 13, -15, 3), Flat(kGlow, 0.9f));
        Paint(c, Capsule(3, -29, 8, -29, 1, 1), Flat(kDarkSteel));
        Paint(c, Capsule(2, -21, 9, -21, 0.8, 0.8), Flat(kDarkSteel));
        Paint(c, Circle(-11, -26, 3), Metal(kSteel));
      },
      [](TCell& c) {  // visor and ear bolts
        Neck(c);
        Paint(c, Box(-14, -44, 16, -9, 10), Metal(kSteel));
        Paint(c, Box(0, -33, 20, -25, 4), Metal(kGlow));
        Paint(c, Box(-17, -30, -10, -20, 2), Metal(kSteel2));
        Paint(c, Capsule(-2, -46, 8, -46, 2, 2), Metal(kDarkSteel));
        Rivet(c, -13.5, -25);
      },
  };
}

// Torso (JPEG): hip at (0, 0), neck at (0, -55); the plate fills x -17..17.
std::vector<TDrawCell> TorsoCells() {
  return {
      [](TCell& c) {
        Plate(c, -17, -55, 17, 0, kSteel);
        for (float y : {-38.f, -33.f, -28.f})
          Paint(c, Box(2, y - 1, 12, y + 1, 1), Flat(kDarkSteel));
      },
      [](TCell& c) {
        Plate(c, -17, -55, 17, 0, kSteel);
        Paint(c, Circle(3, -32, 7), Metal(kSteel2));
        Paint(c, Circle(3, -32, 4), Metal(kGlow));
      },
      [](TCell& c) {
        Plate(c, -17, -55, 17, 0, kSteel2);
        Paint(c, Intersect(Box(-12, -22, 12, -10, 1), Stripes(-100, 100, 6, 3)), Flat(kDarkSteel));
        Paint(c, Box(-8, -46, 10, -30, 2), Metal(kSteel));
      },
      [](TCell& c) {
        Plate(c, -17, -55, 17, 0, kSteel);
        for (float y : {-44.f, -38.f, -32.f, -26.f, -20.f})
          Paint(c, Circle(8, y, 1.8), Metal(kGlow));
        Paint(c, Box(-12, -48, 0, -12, 2), Metal(kSteel2));
      },
  };
}

// Upper arm (BMP): shoulder at (0, 0), elbow at (0, 36).
TSdf ArmTube() {
  // Shared by the tube's fill and the clip of the hazard stripes, so the two keep the same edge.
  // The radius narrows from 5 to 4.2 and the tube still has its full width at the elbow, y = 36.
  return Capsule(0.5, 6, 0.5, 36, 5, 4.2f);
}
std::vector<TDrawCell> UpperArmCells() {
  // Covers y 0..13 and is painted last, to hide the tube's rounded top.
  auto ball = [](TCell& c) { Paint(c, Circle(0.5, 6.5, 6.5), Metal(kSteel2)); };
  return {
      [=](TCell& c) {
        Paint(c, ArmTube(), Metal(kSteel));
        ball(c);
      },
      [=](TCell& c) {  // ribbed hose
        Paint(c, ArmTube(), Metal(kSteel2));
        for (float y = 14; y < 36; y += 5) Paint(c, Capsule(-5, y, 6, y, 1.3, 1.3), Metal(kSteel));
        ball(c);
      },
      [=](TCell& c) {  // armour plate
        Paint(c, ArmTube(), Metal(kSteel));
        Paint(c, Box(-7, 2, 8, 24, 3), Metal(kSteel2));
        Rivet(c, -3, 8), Rivet(c, 4, 8), Rivet(c, -3, 19), Rivet(c, 4, 19);
      },
      [=](TCell& c) {  // hazard stripes
        Paint(c, ArmTube(), Metal(kSteel));
        Paint(c,
              Intersect(ArmTube(),
                        [](float x, float y) {
                          TSdf s = Stripes(-100, 100, 7, 3.5);
                          // Adding x slants the pattern: the point (3, 10) reads it at y = 13. The
                          // outer Intersect stops the stripes at the tube's edge.
                          return s(x, y + x);
                        }),
              Flat(kDarkSteel));
        ball(c);
      },
  };
}

// Lower arm (TGA): elbow at (0, 0), wrist at (0, 34).
std::vector<TDrawCell> LowerArmCells() {
  // Centred on the elbow, so only the half with y above 0 falls inside the cell; the shapes
  // painted later cover its middle.
  auto joint = [](TCell& c) { Paint(c, Circle(0.5, 0, 5), Metal(kDarkSteel)); };
  return {
      [=](TCell& c) {  // piston
        joint(c);
        Paint(c, Capsule(0.5, 2, 0.5, 34, 2, 2), Metal(kSteel2));
        Paint(c, Box(-4, 3, 5, 22, 2), Metal(kSteel));
      },
      [=](TCell& c) {  // plain tube with bands
        joint(c);
        Paint(c, Capsule(0.5, 0, 0.5, 34, 4.5, 3.8f), Metal(kSteel));
        for (float y : {10.f, 24.f}) Paint(c, Box(-5, y - 1.5f, 6, y + 1.5f, 1), Metal(kSteel2));
      },
      [=](TCell& c) {  // gauntlet
        joint(c);
        Paint(c, Capsule(0.5, 0, 1, 34, 4, 5.5), Metal(kSteel2));
        Rivet(c, 1, 12), Rivet(c, 1, 24);
      },
      [=](TCell& c) {  // cable
        joint(c);
        Paint(c, Capsule(0.5, 0, 0.5, 34, 3, 3), Metal(kDarkSteel));
        // Eight turns, from y = 5 to 33; each drops 1.5 pixels across the cable, which makes it
        // look twisted.
        for (float y = 5; y < 34; y += 4)
          Paint(c, Capsule(-3, y, 4, y + 1.5f, 0.6, 0.6), Flat(kSteel));
      },
  };
}

// Hand (PNG): wrist at (0, 0), fingertips at (0, 14).
std::vector<TDrawCell> HandCells() {
  // Ends at y = 6, past the finger roots at 5, so it is painted after the fingers to cover where
  // they start.
  auto palm = [](TCell& c) { Paint(c, Box(-4, -1, 5, 6, 1.5), Metal(kSteel2)); };
  return {
      [=](TCell& c) {  // gripper
        Paint(c, Capsule(3, 5, 4.5, 13, 1.8, 1.2), Metal(kSteel));
        Paint(c, Capsule(-2, 5, -3.5, 13, 1.8, 1.2), Metal(kSteel));
        palm(c);
      },
      [](TCell& c) { Paint(c, Circle(0.5, 6, 5.5), Metal(kSteel)); },  // ball
      [=](TCell& c) {                                                  // three fingers
        for (float x : {-2.5f, 0.5f, 3.5f}) Paint(c, Capsule(x, 5, x, 13, 1.3, 1.1), Metal(kSteel));
        palm(c);
      },
      [=](TCell& c) {  // hook
        Paint(c, Subtract(Circle(1, 9, 5), Circle(-0.5, 9.5, 2.8)), Metal(kSteel));
        palm(c);
      },
  };
}

// Upper leg (JPEG): hip at (0, 0), knee at (0, 46); the plate fills x -13..13.
std::vector<TDrawCell> UpperLegCells() {
  return {
      [](TCell& c) { Plate(c, -13, 0, 13, 46, kSteel); },
      [](TCell& c) {
        Plate(c, -13, 0, 13, 46, kSteel2);
        Paint(c, Box(-6, 12, 7, 34, 2), Metal(kSteel));
      },
      [](TCell& c) {
        Plate(c, -13, 0, 13, 46, kSteel);
        for (float y : {15.f, 21.f, 27.f, 33.f})
          Paint(c, Box(-7, y - 1, 8, y + 1, 1), Flat(kDarkSteel));
      },
      [](TCell& c) {
        Plate(c, -13, 0, 13, 46, kSteel);
        Paint(c,
              Intersect(Box(-9, 10, 10, 36, 0),
                        [](float x, float y) {
                          TSdf s = Stripes(-100, 100, 8, 4);
                          // Subtracting x slants the pattern the other way from the one on the
                          // arm: (3, 20) reads it at y = 17.
                          return s(x, y - x);
                        }),
              Flat(kDarkSteel));
      },
  };
}

// Lower leg (BMP): knee at (0, 0), ankle at (0, 46).
std::vector<TDrawCell> LowerLegCells() {
  auto knee = [](TCell& c) { Paint(c, Circle(0, 1, 7), Metal(kDarkSteel)); };
  return {
      [=](TCell& c) {
        knee(c);
        Paint(c, Box(-6, 2, 7, 46, 3), Metal(kSteel));
        Rivet(c, 3, 10), Rivet(c, 3, 38);
      },
      [=](TCell& c) {  // piston leg
        knee(c);
        // The rod runs the whole length but stays bare only between the sleeve's end at y = 28 and
        // the cuff at 36.
        Paint(c, Capsule(0.5, 0, 0.5, 46, 2.5, 2.5), Metal(kSteel2));
        Paint(c, Box(-5, 4, 6, 28, 2), Metal(kSteel));
        Paint(c, Box(-6, 36, 7, 46, 2), Metal(kSteel));
      },
      [=](TCell& c) {  // shin guard
        knee(c);
        Paint(c, Box(-5, 2, 5, 46, 2), Metal(kSteel2));
        // Lies along x = 6 to 7, so the guard sticks out in front of the shin, whose front edge is
        // at 5.
        Paint(c, Capsule(6, 4, 7, 42, 3.5, 3), Metal(kSteel));
      },
      [=](TCell& c) {  // spring
        knee(c);
        Paint(c, Capsule(0.5, 0, 0.5, 46, 3, 3), Metal(kDarkSteel));
        // Seven coils, the last starting at y = 37; it drops to 39 and with its radius ends at
        // 40.8, just above the cuff at 41.
        for (float y = 7; y < 40; y += 5)
          Paint(c, Capsule(-5.5f, y, 6.5f, y + 2, 1.8f, 1.8f), Metal(kSteel));
        Paint(c, Box(-6, 41, 7, 46, 1.5), Metal(kSteel));
      },
  };
}

// Foot (TGA): ankle at (0, 0), toes at (24, 0).
std::vector<TDrawCell> FootCells() {
  return {
      [](TCell& c) {  // block boot
        // The feet start at x = -4, behind the ankle, so with a bone that points right the cell
        // cuts them off square at x = 0.
        Paint(c, Box(-4, -6, 23, 8, 3), Metal(kSteel));
        Paint(c, Box(-4, 5, 23, 9, 1), Metal(kDarkSteel));
        Rivet(c, 4, 0), Rivet(c, 16, 1.5);
      },
      [](TCell& c) {  // tread
        Paint(c, Box(-4, -2, 24, 9, 5), Metal(kDarkSteel));
        for (float x : {2.f, 9.f, 16.f}) Paint(c, Circle(x + 1, 3.5, 3), Metal(kSteel2));
        Paint(c, Box(-4, -7, 8, -1, 2), Metal(kSteel));
      },
      [](TCell& c) {  // wedge
        Paint(c, Intersect(Box(-4, -6, 24, 8.5, 2), HalfPlane(23, 8, -1, -1.6f)), Metal(kSteel));
        Paint(c, Capsule(2, 6.5, 18, 6.5, 1, 1), Flat(kDarkSteel));
      },
      [](TCell& c) {  // magnet sole
        Paint(c, Box(-4, -6, 18, 5, 3), Metal(kSteel2));
        // Overlaps the upper between y = 4 and 5, so that no gap shows, and reaches 4 pixels
        // further forward.
        Paint(c, Box(-4, 4, 22, 9, 2), Metal(kGlow));
        Paint(c, Box(4, 4, 9, 9, 0), Flat(kDarkSteel));
      },
  };
}
}  // namespace

// The art is laid out in fixed pixels and isn't scaled to part: a larger cell leaves margins
// around it and a smaller one cuts it off.
std::vector<TRgbaImage> DrawRobotCells(const TPartSize& part) {
  // A std::string makes == compare the text and not the pointers.
  std::string name = part.name;
  if (name == "head") return DrawCells(part, HeadCells());
  if (name == "torso") return DrawCells(part, TorsoCells());
  if (name == "upperarm") return DrawCells(part, UpperArmCells());
  if (name == "lowerarm") return DrawCells(part, LowerArmCells());
  if (name == "hand") return DrawCells(part, HandCells());
  if (name == "upperleg") return DrawCells(part, UpperLegCells());
  if (name == "lowerleg") return DrawCells(part, LowerLegCells());
  // Takes every name not matched above, so a new part needs its own line before this one.
  return DrawCells(part, FootCells());
}
