#include "tools/pixel_art.h"

#include <stdexcept>
#include <string>

namespace {
using TPicture = std::vector<std::string>;

struct TInk {
  char key;
  uint8_t r, g, b;
};

// A small palette with a darker shade per colour; '.' is transparent.
constexpr TInk kInks[] = {
    {'o', 40, 32, 48},                           // outline
    {'s', 248, 210, 172}, {'S', 220, 164, 126},  // skin
    {'h', 176, 112, 64},  {'H', 120, 72, 44},    // brown: hair, leather
    {'y', 248, 216, 96},  {'Y', 208, 168, 64},   // yellow: hair, gold
    {'c', 240, 240, 232}, {'C', 200, 200, 196},  // white cloth
    {'r', 224, 76, 68},   {'R', 168, 48, 52},    // red
    {'b', 104, 144, 224}, {'B', 72, 104, 176},   // blue
    {'d', 96, 92, 112},   {'D', 68, 64, 84},     // dark cloth
    {'g', 188, 196, 208}, {'G', 132, 140, 156},  // steel
    {'w', 255, 255, 255},                        // shine
};

const TInk* FindInk(char key) {
  for (const TInk& ink : kInks) {
    if (ink.key == key) return &ink;
  }
  return nullptr;
}

// Pictures show the part as it looks when the character stands facing right: a bone that
// points up has its parent joint at the middle of the bottom row, one that points down at
// the middle of the top row, and one that points right at the middle of the left column.
// The cell holds the picture turned so that the bone runs along its middle row.
TRgbaImage ToCell(const TPartSize& part, const TPicture& picture) {
  const bool across = part.dir == EBoneDir::kRight;
  const size_t rows = size_t(across ? part.thickness : part.length);
  const size_t columns = size_t(across ? part.length : part.thickness);
  if (picture.size() != rows) throw std::logic_error(std::string(part.name) + ": wrong row count");
  TRgbaImage cell;
  cell.width = part.length;
  cell.height = part.thickness;
  cell.pixels.assign(size_t(cell.width) * size_t(cell.height) * 4, 0);
  for (size_t row = 0; row < rows; ++row) {
    if (picture[row].size() != columns) {
      throw std::logic_error(std::string(part.name) + ": wrong row width");
    }
    for (size_t column = 0; column < columns; ++column) {
      const char key = picture[row][column];
      if (key == '.') continue;
      const TInk* ink = FindInk(key);
      if (!ink) throw std::logic_error(std::string(part.name) + ": unknown ink " + key);
      size_t px = column, py = row;  // pointing right: the picture is the cell
      if (part.dir == EBoneDir::kUp) px = rows - 1 - row, py = column;
      if (part.dir == EBoneDir::kDown) px = row, py = columns - 1 - column;
      uint8_t* p = &cell.pixels[(py * size_t(cell.width) + px) * 4];
      p[0] = ink->r, p[1] = ink->g, p[2] = ink->b, p[3] = 255;
    }
  }
  return cell;
}

// The four looks, in the same order in every strip so that equal cell numbers make one
// outfit: a T-shirt with jeans, a red shirt, a blue jacket with shorts, and armour.
const std::vector<TPicture>& Pictures(const std::string& part) {
  static const std::vector<TPicture> kHead = {
      {"..ooooo.", ".ohhhhho", "ohhhhhso", "ohhhsoso", "ohhsssso", ".oosssoo", "..oSso.."},
      {"..ooooo.", ".orrrrro", "orrrrrRR", "ohhhsoso", "ohhsssso", ".oosssoo", "..oSso.."},
      {"..ooooo.", ".oyyyyyo", "oyyyyyso", "oyyysoso", "oyyyssso", "oyyossoo", "oyyoSso."},
      {"..ooooo.", ".ogwgggo", "oggggggo", "oggooooo", "oggggggo", ".oggggGo", "..oSso.."},
  };
  static const std::vector<TPicture> kTorso = {
      {".oooooo.", "oCccccco", "oCccccco", "oCccccco", "oCccccco", "oCccccco", "oHhhhhho",
       "oBbbbbbo"},
      {".oooooo.", "oRrrrrro", "oRrrrrwo", "oRrrrrro", "oRrrrrwo", "oRrrrrro", "oDddddDo",
       "oDddddDo"},
      {".oooooo.", "oBbbbcco", "oBbbbcco", "oBbbbcco", "oBbbbcco", "oBbbbcco", "oBbbbbbo",
       "oBbbbbbo"},
      {".oooooo.", "oGggggwo", "oGgggggo", "oGgggggo", "oGgggggo", "oYyyyyyo", "oGgggggo",
       "oGgggggo"},
  };
  static const std::vector<TPicture> kUpperArm = {
      {"ooo", "oco", "oso", "oso", "oso"},
      {"ooo", "oro", "oro", "oro", "oro"},
      {"ooo", "obo", "obo", "obo", "obo"},
      {"ooo", "ogo", "ogo", "ogo", "ogo"},
  };
  static const std::vector<TPicture> kLowerArm = {
      {"oso", "oso", "oso", "oso", "oso"},
      {"oro", "oro", "oro", "oro", "oso"},
      {"obo", "obo", "obo", "obo", "oco"},
      {"oso", "ogo", "ogo", "ogo", "ogo"},
  };
  static const std::vector<TPicture> kHand = {
      {"oso", ".o."},
      {"oHo", ".o."},
      {"oco", ".o."},
      {"ogo", ".o."},
  };
  static const std::vector<TPicture> kUpperLeg = {
      {"oBbo", "oBbo", "oBbo", "oBbo", "oBbo", "oBbo", "oBbo"},
      {"oDdo", "oDdo", "oDdo", "oDdo", "oDdo", "oDdo", "oDdo"},
      {"oBbo", "oBbo", "oBbo", "oooo", "oSso", "oSso", "oSso"},
      {"oGgo", "oGgo", "oGgo", "oGgo", "oGgo", "oGgo", "ogwo"},
  };
  static const std::vector<TPicture> kLowerLeg = {
      {"oBbo", "oBbo", "oBbo", "oBbo", "oBbo", "oHho", "oooo"},
      {"oDdo", "oDdo", "oDdo", "oHho", "oHho", "oHho", "oooo"},
      {"oSso", "oSso", "oSso", "oSso", "oCco", "oCco", "oooo"},
      {"oGgo", "oGgo", "oGgo", "oGgo", "oGgo", "oGgo", "oooo"},
  };
  static const std::vector<TPicture> kFoot = {
      {"ho.", "hho", "ooo"},
      {"Ho.", "HHo", "ooo"},
      {"co.", "cco", "ooo"},
      {"go.", "ggo", "ooo"},
  };
  if (part == "head") return kHead;
  if (part == "torso") return kTorso;
  if (part == "upperarm") return kUpperArm;
  if (part == "lowerarm") return kLowerArm;
  if (part == "hand") return kHand;
  if (part == "upperleg") return kUpperLeg;
  if (part == "lowerleg") return kLowerLeg;
  if (part == "foot") return kFoot;
  throw std::logic_error("no pixel art for " + part);
}
}  // namespace

std::vector<TRgbaImage> DrawPixelCells(const TPartSize& part) {
  std::vector<TRgbaImage> cells;
  for (const TPicture& picture : Pictures(part.name)) cells.push_back(ToCell(part, picture));
  return cells;
}
