/*
 * Draws the default character as flat shapes, one strip per body part and one cell per clothing or
 * hair variant. DrawCharacterCells picks the list of drawing functions that matches the part's
 * name; DrawCells runs each on a cell of its own and turns it into an image, so list order is
 * strip order. A drawing function builds shapes and paints them one over another, later paint
 * covering earlier, so the order of its calls is part of the picture. Coordinates are pixels with
 * the part's own joint at (0, 0) and y growing downwards, in the standing pose.
 */
#include "tools/character_art.h"

#include <functional>
#include <string>

#include "tools/shapes.h"

namespace {
// The waist in TorsoCells and the plain trousers in UpperLegCells and LowerLegCells are all filled
// with kCloth2, so a pair of trousers keeps one colour across three strips. Change the colour in
// one place only and the seams show.
const TColour kSkin = Rgb(247, 230, 217);
const TColour kHair = Rgb(172, 164, 156);
const TColour kCloth = Rgb(242, 242, 238);
const TColour kCloth2 = Rgb(216, 216, 211);
const TColour kDetail = Rgb(150, 145, 140);
const TColour kDark = Rgb(70, 62, 58);
const TColour kSole = Rgb(128, 122, 116);

// Sets the fill and leaves every other field at TStyle's default, so changing a default there
// alters all body and clothing surfaces here.
TStyle Solid(TColour fill) {
  TStyle style;
  style.fill = fill;
  return style;
}

using TDrawCell = std::function<void(TCell&)>;

// Each variant starts on a fresh cell, so nothing painted for one shows in the next. The part's
// direction goes to the cell; the drawing functions never turn anything themselves.
std::vector<TRgbaImage> DrawCells(const TPartSize& part, const std::vector<TDrawCell>& cells) {
  std::vector<TRgbaImage> images;
  for (const TDrawCell& draw : cells) {
    TCell cell(part.length, part.thickness, part.dir);
    draw(cell);
    images.push_back(ToImage(cell));
  }
  return images;
}

// Head: neck at (0, 0), crown at (0, -48), face towards +x.
TSdf HeadShape() {
  // The skull's top is at -26 - 19 = -45, three pixels below the crown at -48. That room is for
  // the hair or hat.
  return Union(Union(Ellipse(1, -26, 16.5, 19), Ellipse(7, -18, 11, 9)),
               Ellipse(17.5, -25, 3.5, 3));
}
// The hair covers the skull except the face, which sits low and to the front.
TSdf HairCap() {
  // The outer ellipse is larger than the skull and its top is at -27.5 - 20.5 = -48, exactly the
  // crown. The ellipse cut out of it starts at -17 - 17.5 = -34.5, which leaves hair above the
  // forehead.
  return Subtract(Ellipse(-1.5, -27.5, 19, 20.5), Ellipse(11, -17, 15.5, 17.5));
}

// Paints neck and head as well as the features, so it must come before any hair that should lie
// over the skull. The neck goes first for the head to cover its upper end, and the white glint
// must follow the dark eye.
void DrawFace(TCell& c) {
  Paint(c, Capsule(0, 0, 0.5, -14, 5.5, 5), Solid(kSkin));
  Paint(c, HeadShape(), Solid(kSkin));
  Paint(c, Circle(10.5, -21, 3.2), Flat(Rgb(240, 185, 175), 0.45f));
  Paint(c, Ellipse(11, -29, 1.8, 2.3), Flat(kDark));
  Paint(c, Circle(11.6, -29.8, 0.6), Flat(Rgb(255, 255, 255)));
  Paint(c, Capsule(7.5, -34, 13.5, -34.8, 0.9, 0.8), Flat(kDark));
  Paint(c, Capsule(11.5, -17.5, 15, -18.3, 0.8, 0.7), Flat(Rgb(160, 95, 90)));
}
// Called last by every head variant, because the ear lies where the hair would otherwise cover it.
void DrawEar(TCell& c) {
  Paint(c, Ellipse(-2, -25, 3.5, 5), Solid(kSkin));
  Paint(c, Capsule(-2.5, -27, -2, -23, 0.6, 0.6), Flat(kDetail));
}

std::vector<TDrawCell> HeadCells() {
  return {
      [](TCell& c) {  // short hair
        DrawFace(c);
        Paint(c, HairCap(), Solid(kHair));
        Paint(c, Capsule(-8, -40, 4, -44, 0.6, 0.6), Flat(kDetail));
        Paint(c, Capsule(-12, -33, -4, -40, 0.6, 0.6), Flat(kDetail));
        DrawEar(c);
      },
      [](TCell& c) {  // long hair
        // The hair hanging down the back is painted before the face, so that head and neck lie in
        // front of it. The cap of hair follows after the face.
        Paint(c, Box(-21, -36, -3, -1, 6), Solid(kHair));
        DrawFace(c);
        Paint(c, Union(HairCap(), Ellipse(6, -40, 12, 6)), Solid(kHair));
        Paint(c, Capsule(-14, -30, -14, -6, 0.6, 0.6), Flat(kDetail));
        Paint(c, Capsule(-9, -28, -9, -4, 0.6, 0.6), Flat(kDetail));
        DrawEar(c);
      },
      [](TCell& c) {  // cap
        DrawFace(c);
        // Only the hair below y = -30 is kept. Uncut, it would reach back to x = -1.5 - 19 = -20.5
        // and stick out behind the cap, which ends at -19.
        Paint(c, Intersect(HairCap(), HalfPlane(0, -30, 0, 1)), Solid(kHair));
        Paint(c, Intersect(Ellipse(0, -31, 19, 17.5), HalfPlane(0, -33, 0, -1)), Solid(kCloth));
        Paint(c, Capsule(12, -34.5, 23, -33.5, 2.2, 1.8), Solid(kCloth2));
        Paint(c, Box(-19, -36, 19, -33, 0), Flat(kDetail, 0.8f));
        Paint(c, Circle(0, -48, 2.2), Solid(kCloth2));
        DrawEar(c);
      },
      [](TCell& c) {  // spiky hair
        DrawFace(c);
        TSdf spikes = HairCap();
        // Each row is a spike's root x, y and its tip x, y; the radius tapers from 5 to 0.6. The
        // tips' y values stop just short of the crown at -48. All spikes are joined to the hair
        // first and painted as one shape.
        const float tips[][4] = {{-4, -42, -14, -47.5}, {2, -44, -2, -47.8},  {8, -42, 13, -47.5},
                                 {-10, -36, -21, -40},  {-12, -28, -22, -30}, {12, -38, 21, -41}};
        for (const auto& t : tips) spikes = Union(spikes, Capsule(t[0], t[1], t[2], t[3], 5, 0.6f));
        Paint(c, spikes, Solid(kHair));
        DrawEar(c);
      },
      [](TCell& c) {  // bald with a beard
        DrawFace(c);
        // A slanted line leaves hair at the back of the skull only: at y = -14 it ends at x = -9,
        // at y = -30 at about x = -4.7.
        Paint(c, Intersect(Ellipse(-3, -27, 17, 19), HalfPlane(-9, -14, -30, -8)), Solid(kHair));
        // The jaw and a sideburn, cut by a line that rises slightly to the front: y = -21 at x =
        // 0, y = -22.5 at x = 10.
        TSdf beard = Intersect(Union(Ellipse(7, -15, 11.5, 8), Capsule(-2, -22, 8, -10, 4, 4)),
                               HalfPlane(0, -21, 0.15f, 1));
        // The hole spans x 10 to 17 and y -19.8 to -16.2, around the mouth that DrawFace painted;
        // without it the beard would cover the mouth.
        Paint(c, Subtract(beard, Ellipse(13.5, -18, 3.5, 1.8)), Solid(kHair));
        Paint(c, Capsule(9, -23, 16, -22, 1.6, 1.2), Solid(kHair));
        DrawEar(c);
      },
  };
}

// Torso: hip at (0, 0), neck at (0, -55), chest towards +x.
TSdf TorsoShape() {
  return Union(Union(Capsule(-0.5, -10, 0.5, -43, 11.5, 10.5), Ellipse(3, -34, 12, 13.5)),
               Box(-12, -16, 11, 0, 4));
}
// Call it after the top is painted: the trousers replace everything below y = -10, and the belt,
// from -12 to -8.5, covers that edge. Both are cut with TorsoShape to stay inside the body's
// outline.
void DrawWaist(TCell& c, TColour trousers) {
  Paint(c, Intersect(TorsoShape(), HalfPlane(0, -10, 0, 1)), Solid(trousers));
  Paint(c, Intersect(TorsoShape(), Box(-20, -12, 20, -8.5, 0)), Solid(kCloth2));
}

std::vector<TDrawCell> TorsoCells() {
  return {
      [](TCell& c) {  // t-shirt
        Paint(c, TorsoShape(), Solid(kCloth));
        // The ellipse is centred on the neck joint, so cutting its ring with the torso leaves just
        // the lower arc as a neckline.
        Paint(c, Intersect(Ring(Ellipse(3, -55, 8, 4.5), 0.7f), TorsoShape()), Flat(kCloth2));
        DrawWaist(c, kCloth2);
      },
      [](TCell& c) {  // shirt with collar, buttons and a pocket
        Paint(c, TorsoShape(), Solid(kCloth));
        Paint(c, Capsule(3, -53, 10, -46, 3, 1.3f), Solid(kCloth));
        for (float y : {-21.f, -29.f, -37.f, -45.f}) Paint(c, Circle(10.5, y, 1.3), Flat(kDetail));
        Paint(c, Ring(Box(1, -41, 9, -33, 1.5), 0.6f), Flat(kDetail));
        DrawWaist(c, kCloth2);
      },
      [](TCell& c) {  // striped jumper
        Paint(c, TorsoShape(), Solid(kCloth));
        Paint(c, Intersect(TorsoShape(), Stripes(-48, -12, 7, 3)), Flat(kCloth2));
        // Plain cloth over the stripes from -15 to -10 makes the hem; DrawWaist then covers it
        // from -12, so three pixels of it stay visible.
        Paint(c, Intersect(TorsoShape(), Box(-20, -15, 20, -10, 0)), Solid(kCloth));
        DrawWaist(c, kCloth2);
      },
      [](TCell& c) {  // dungarees over a shirt
        Paint(c, TorsoShape(), Solid(kCloth));
        TSdf bib = Intersect(TorsoShape(), Box(-2, -40, 16, 0, 3));
        // Trousers and bib are painted as one shape. DrawWaist is not used here, as its belt would
        // run across the bib.
        Paint(c, Union(Intersect(TorsoShape(), HalfPlane(0, -12, 0, 1)), bib), Solid(kCloth2));
        Paint(c, Capsule(1, -40, -7, -51, 1.8, 1.8), Solid(kCloth2));
        Paint(c, Circle(5, -37, 1.4), Flat(kDark));
        Paint(c, Ring(Box(3, -30, 11, -22, 1.5), 0.5f), Flat(kDetail));
      },
      [](TCell& c) {  // zipped jacket
        Paint(c, TorsoShape(), Solid(kCloth2));
        Paint(c, Capsule(11.5, -12, 13, -46, 0.7, 0.7), Flat(kDetail));
        Paint(c, Capsule(2, -54, 11, -46, 3.5, 2), Solid(kCloth2));
        // This hem band goes over the lower end of the zip, which starts at y = -12, and ends at
        // -10 where the trousers begin.
        Paint(c, Intersect(TorsoShape(), Box(-20, -16, 20, -10, 0)), Solid(kCloth));
        Paint(c, Capsule(-6, -30, 2, -26, 0.5, 0.5), Flat(kDetail));
        Paint(c, Intersect(TorsoShape(), HalfPlane(0, -10, 0, 1)), Solid(kCloth2));
      },
  };
}

// Upper arm: shoulder at (0, 0), elbow at (0, 36).
TSdf UpperArmShape(float grow = 0) {
  // Growing adds to both radii and leaves the centre line alone, so clothing with a larger value
  // covers the arm: the short sleeve is 6.5 + 1.2 = 7.7 wide at the shoulder against 6.5. The
  // capsule runs on past the elbow at 36, so the arm is not yet rounding off at the joint.
  return Capsule(0, 5.5, 1, 37, 6.5f + grow, 4.8f + grow);
}

std::vector<TDrawCell> UpperArmCells() {
  return {
      [](TCell& c) { Paint(c, UpperArmShape(), Solid(kSkin)); },
      [](TCell& c) {  // short sleeve
        Paint(c, UpperArmShape(), Solid(kSkin));
        Paint(c, Intersect(UpperArmShape(1.2f), HalfPlane(0, 18, 0, -1)), Solid(kCloth));
      },
      [](TCell& c) {  // long sleeve
        Paint(c, UpperArmShape(0.5f), Solid(kCloth));
        Paint(c, Capsule(-1, 20, 2, 22, 0.5, 0.5), Flat(kDetail));
      },
      [](TCell& c) {  // striped sleeve
        Paint(c, UpperArmShape(0.5f), Solid(kCloth));
        Paint(c, Intersect(UpperArmShape(0.5f), Stripes(6, 36, 7, 3)), Flat(kCloth2));
      },
      [](TCell& c) {  // puffed sleeve
        Paint(c, UpperArmShape(), Solid(kSkin));
        TSdf puff = Intersect(Ellipse(0.5, 9, 8.5, 12), HalfPlane(0, 19, 0, -1));
        Paint(c, puff, Solid(kCloth));
        // The ring follows the whole puff; the box keeps only its part near the cut at y = 19,
        // which becomes the hem line.
        Paint(c, Intersect(Ring(puff, 0.9f), Box(-9, 16, 9, 21, 0)), Flat(kDetail));
      },
  };
}

// Lower arm: elbow at (0, 0), wrist at (0, 34).
TSdf LowerArmShape(float grow = 0) {
  // The radius at the elbow, 4.8, equals that at the end of UpperArmShape. Change both together,
  // and keep long sleeves at the same growth, or the arm steps at the joint.
  return Capsule(1, -3, 0.5, 34, 4.8f + grow, 3.8f + grow);
}

std::vector<TDrawCell> LowerArmCells() {
  return {
      [](TCell& c) { Paint(c, LowerArmShape(), Solid(kSkin)); },
      [](TCell& c) {  // long sleeve with a cuff
        Paint(c, LowerArmShape(0.5f), Solid(kCloth));
        Paint(c, Intersect(LowerArmShape(0.8f), HalfPlane(0, 27, 0, 1)), Solid(kCloth2));
      },
      [](TCell& c) {  // rolled-up sleeve
        Paint(c, LowerArmShape(), Solid(kSkin));
        Paint(c, Intersect(LowerArmShape(1.5f), HalfPlane(0, 11, 0, -1)), Solid(kCloth));
        Paint(c, Capsule(-4, 8, 5, 8, 0.5, 0.5), Flat(kDetail));
      },
      [](TCell& c) {  // bare with a wristband
        Paint(c, LowerArmShape(), Solid(kSkin));
        Paint(c, Intersect(LowerArmShape(0.8f), Box(-9, 25, 9, 30, 0)), Solid(kCloth2));
      },
      [](TCell& c) {  // striped sleeve
        Paint(c, LowerArmShape(0.5f), Solid(kCloth));
        Paint(c, Intersect(LowerArmShape(0.5f), Stripes(2, 34, 7, 3)), Flat(kCloth2));
      },
  };
}

// Hand: wrist at (0, 0), fingertips at (0, 14).
TSdf OpenHand() {
  return Union(Union(Ellipse(0.5, 5, 4.6, 5.5), Capsule(0.8, 6, 1.2, 11.5, 3.8f, 2.6f)),
               Capsule(3.5, 3, 5.8, 7.5, 1.7f, 1.4f));
}

// This strip has four cells where the other parts have five, so a cell number that is valid
// elsewhere may not exist here.
std::vector<TDrawCell> HandCells() {
  return {
      [](TCell& c) {
        Paint(c, OpenHand(), Solid(kSkin));
        Paint(c, Capsule(-0.5, 8, 0, 12, 0.4, 0.4), Flat(kDetail));
      },
      [](TCell& c) {  // fist
        Paint(c, Union(Circle(0.5, 6.5, 5.8), Capsule(0, 0, 0.5, 3, 3.6, 3.6)), Solid(kSkin));
        Paint(c, Capsule(3, 4, 5, 9, 1.6, 1.4), Solid(kSkin));
        Paint(c, Capsule(-3, 9, 2, 11.5, 0.4, 0.4), Flat(kDetail));
      },
      [](TCell& c) {  // glove
        Paint(c, OpenHand(), Solid(kCloth));
        Paint(c, Box(-4.8, -2, 5.2, 3.5, 1.5), Solid(kCloth2));
      },
      [](TCell& c) {  // mitten
        Paint(c, Capsule(0.5, 3, 0.8, 9, 4.8, 4.2), Solid(kCloth2));
        Paint(c, Capsule(4, 3, 6.2, 7, 2, 1.8), Solid(kCloth2));
        Paint(c, Box(-4.5, -2, 5.5, 2.5, 1.2), Solid(kCloth));
      },
  };
}

// Upper leg: hip at (0, 0), knee at (0, 46); the knee sits towards the front of the leg so
// that a bent knee leaves hardly any gap.
TSdf UpperLegShape(float grow = 0) {
  // The knee end, x = -1.5 with radius 6.5, matches the start of LowerLegShape; the two must
  // change together.
  return Capsule(0, 2, -1.5, 47, 9 + grow, 6.5f + grow);
}

std::vector<TDrawCell> UpperLegCells() {
  return {
      [](TCell& c) {  // trousers
        Paint(c, UpperLegShape(0.5f), Solid(kCloth2));
        Paint(c, Capsule(-1, 6, -1.5, 46, 0.5, 0.5), Flat(kDetail));
      },
      [](TCell& c) {  // shorts
        Paint(c, UpperLegShape(), Solid(kSkin));
        // The hem slants up towards the front: it lies at y = 23.2 for x = -8 and at 20.8 for x =
        // 8.
        Paint(c, Intersect(UpperLegShape(1.5f), HalfPlane(0, 22, -0.15f, -1)), Solid(kCloth2));
      },
      [](TCell& c) {  // cargo trousers
        Paint(c, UpperLegShape(0.5f), Solid(kCloth2));
        Paint(c, Box(-5, 18, 4, 30, 2), Solid(kCloth2));
        Paint(c, Box(-5.5, 17.5, 4.5, 21.5, 1.5), Solid(kCloth2));
      },
      [](TCell& c) {  // striped tights
        Paint(c, UpperLegShape(), Solid(kCloth));
        Paint(c, Intersect(UpperLegShape(), Stripes(4, 46, 8, 3.5)), Flat(kCloth2));
      },
      [](TCell& c) {  // skirt
        Paint(c, UpperLegShape(-0.5f), Solid(kSkin));
        // The radius widens from 9.5 to 12.5 to flare the skirt, and the cut at y = 24 gives it a
        // straight hem instead of a round end. The leg above is slimmed by half a pixel.
        TSdf skirt = Intersect(Capsule(0, -4, 0, 20, 9.5, 12.5), HalfPlane(0, 24, 0, -1));
        Paint(c, skirt, Solid(kCloth));
        Paint(c, Intersect(skirt, Box(-20, 20, 20, 24, 0)), Flat(kCloth2));
        Paint(c, Capsule(3, 4, 6, 22, 0.5, 0.5), Flat(kDetail));
      },
  };
}

// Lower leg: knee at (0, 0), ankle at (0, 46); the ankle sits at the back of the leg, where
// the heel of the shoe begins.
TSdf LowerLegShape(float grow = 0) {
  // The ellipse is the calf. Growth widens it but does not lengthen it, so it keeps its place
  // along the leg.
  return Union(Capsule(-1.5, -3, 4, 47, 6.5f + grow, 5 + grow), Ellipse(-2.5, 16, 6 + grow, 11));
}

std::vector<TDrawCell> LowerLegCells() {
  return {
      [](TCell& c) { Paint(c, LowerLegShape(0.5f), Solid(kCloth2)); },  // trousers
      [](TCell& c) {                                                    // bare with ankle socks
        Paint(c, LowerLegShape(), Solid(kSkin));
        Paint(c, Intersect(LowerLegShape(0.8f), HalfPlane(0, 38, 0, 1)), Solid(kCloth));
      },
      [](TCell& c) {  // striped knee socks
        Paint(c, LowerLegShape(), Solid(kSkin));
        TSdf sock = Intersect(LowerLegShape(0.6f), HalfPlane(0, 10, 0, 1));
        Paint(c, sock, Solid(kCloth));
        Paint(c, Intersect(sock, Stripes(14, 46, 7, 3)), Flat(kCloth2));
      },
      [](TCell& c) {  // boot shaft
        Paint(c, LowerLegShape(0.5f), Solid(kCloth2));
        TSdf boot = Intersect(LowerLegShape(1.5f), HalfPlane(0, 24, 0, 1));
        Paint(c, boot, Solid(kCloth));
        for (float y : {30.f, 35.f, 40.f})
          Paint(c, Capsule(6, y, 9, y - 1.5f, 0.6, 0.6), Flat(kDark));
      },
      [](TCell& c) {  // trousers with a turned-up hem
        Paint(c, LowerLegShape(0.5f), Solid(kCloth2));
        // The hem has the trousers' own colour and is set apart by being one pixel wider on each
        // side, 1.5 against 0.5.
        Paint(c, Intersect(LowerLegShape(1.5f), Box(-20, 38, 20, 43, 0)), Solid(kCloth2));
      },
  };
}

// Foot: ankle at (0, 0), toes at (24, 0), sole below.
TSdf ShoeShape() {
  // The toe ellipse ends at 17 + 7 = 24, the full length of the foot, and the last box rises
  // around the ankle.
  return Union(Union(Box(-4, -3, 19, 7.5, 3), Ellipse(17, 3, 7, 4.5)), Box(-4, -8, 10, 4, 3));
}
TSdf Sole() {
  // A strip from y = 5.5 to 8.5, cut by an outline slightly fuller than the shoe so that its front
  // follows the round toe. It overlaps the shoe's lower edge and is therefore painted after it.
  return Intersect(Box(-4, 5.5, 24, 8.5, 1.5),
                   Union(Box(-4, 0, 19, 9, 3), Ellipse(17.5, 3.5, 6.6, 5)));
}

std::vector<TDrawCell> FootCells() {
  return {
      [](TCell& c) {  // trainer
        Paint(c, ShoeShape(), Solid(kCloth));
        Paint(c, Sole(), Solid(kSole));
        for (float x : {8.f, 11.f, 14.f})
          Paint(c, Capsule(x, -1.5f, x + 1.5f, 1, 0.6, 0.6), Flat(kDetail));
        Paint(c, Capsule(1, 3.5, 8, -1, 0.9, 0.9), Flat(kCloth2));
      },
      [](TCell& c) {  // boot
        Paint(c, Union(ShoeShape(), Box(-4, -10, 11, 2, 2.5)), Solid(kCloth2));
        // The extra box reaches y = 9.5, one pixel below the sole, and forms the heel.
        Paint(c, Union(Sole(), Box(-4, 5, 6, 9.5, 1)), Solid(kSole));
        Paint(c, Capsule(10, -8, 10, 1, 0.5, 0.5), Flat(kDetail));
      },
      [](TCell& c) {  // sandal
        Paint(c, Union(Box(-4, -6, 9, 6, 3), Ellipse(16, 3.2, 7.5, 3.8)), Solid(kSkin));
        Paint(c, Sole(), Solid(kCloth2));
        Paint(c, Capsule(2, -4, 2, 6, 1.3, 1.3), Solid(kCloth2));
        Paint(c, Capsule(12, 0, 13, 6, 1.3, 1.3), Solid(kCloth2));
      },
      [](TCell& c) {  // slipper with a bow
        Paint(c, Union(Box(-4, -2, 12, 7.5, 3), Ellipse(16, 3.5, 7.5, 4)), Solid(kCloth));
        // The slipper's outline differs from ShoeShape, so its sole is cut from that outline, made
        // slightly fuller, and not taken from Sole.
        Paint(c,
              Intersect(Box(-4, 6.5, 24, 8.5, 1),
                        Union(Box(-4, 0, 12, 9, 3), Ellipse(16, 4, 7.5, 4.5))),
              Solid(kCloth2));
        Paint(c, Union(Circle(12, 0, 2.2), Circle(15.5, 0.5, 2.2)), Solid(kCloth2));
      },
      [](TCell& c) {  // pointed dress shoe
        TSdf shoe = Union(Box(-4, -4, 14, 7.5, 3), Capsule(12, 3, 23, 5, 4.5, 1.8));
        Paint(c, shoe, Solid(Rgb(200, 196, 192)));
        Paint(c, Ellipse(14, 1, 3, 1.2), Flat(Rgb(255, 255, 255), 0.6f));
        Paint(c, Box(-4, 6.5, 5, 9.5, 1), Solid(kSole));
      },
  };
}
}  // namespace

std::vector<TRgbaImage> DrawCharacterCells(const TPartSize& part) {
  // As a std::string the name is compared by its characters; == on the bare const char* would
  // compare addresses.
  std::string name = part.name;
  if (name == "head") return DrawCells(part, HeadCells());
  if (name == "torso") return DrawCells(part, TorsoCells());
  if (name == "upperarm") return DrawCells(part, UpperArmCells());
  if (name == "lowerarm") return DrawCells(part, LowerArmCells());
  if (name == "hand") return DrawCells(part, HandCells());
  if (name == "upperleg") return DrawCells(part, UpperLegCells());
  if (name == "lowerleg") return DrawCells(part, LowerLegCells());
  // Reached for "foot" and for any name not tested above, so a new part needs its own line before
  // this one.
  return DrawCells(part, FootCells());
}
