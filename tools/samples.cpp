/*
 * Builds the sample content as a list of paths and bytes, then writes that list to disk. Each
 * image set is drawn part by part, the cells of a part joined into one strip, encoded in the
 * strip's format and named in the set's setinfo. Look rules, animations and characters are added
 * to the same list afterwards, and they refer to the sets and animations by name only, so the
 * names must agree. The whole list exists before WriteSampleFiles opens its first file.
 */
#include "tools/samples.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "codecs/jpeg_writer.h"
#include "codecs/png_writer.h"
#include "model/anim_file.h"
#include "model/character_file.h"
#include "tools/character_art.h"
#include "tools/image_writers.h"
#include "tools/pixel_art.h"
#include "tools/poses.h"
#include "tools/robot_art.h"
#include "tools/sample_looks.h"

namespace {
constexpr int kJpegQuality = 92;

enum class EFormat { kPng, kJpeg, kBmp, kTga };

// Refers to the part instead of copying it, so the part must outlive the strip. Loops that fill a
// list of these bind their element by reference; a copy in the loop variable would leave the
// strips dangling.
struct TStripFile {
  const TPartSize& part;
  EFormat format;
};

// A format without a case falls through to the empty text, so a new EFormat value needs a case
// here and in Encode, which would otherwise give an empty file.
const char* Extension(EFormat format) {
  switch (format) {
    case EFormat::kPng:
      return ".png";
    case EFormat::kJpeg:
      return ".jpg";
    case EFormat::kBmp:
      return ".bmp";
    case EFormat::kTga:
      return ".tga";
  }
  return "";
}

std::vector<uint8_t> Encode(const TRgbaImage& image, EFormat format) {
  switch (format) {
    case EFormat::kPng:
      return EncodePng(image);
    case EFormat::kJpeg:
      return EncodeJpeg(image, kJpegQuality);
    case EFormat::kBmp:
      return EncodeBmp(image);
    case EFormat::kTga:
      return EncodeTga(image);
  }
  return {};
}

using TDrawStrip = std::vector<TRgbaImage> (*)(const TPartSize&);

// One image set: a strip per part and a setinfo listing them (size byte, then name, file
// and cell count on three lines per part).
void AddImageSet(std::vector<TSampleFile>& files, const std::string& name, int32_t setSize,
                 const std::vector<TStripFile>& strips, TDrawStrip draw) {
  std::string folder = "imagesets/" + name + "/";
  // One raw byte, not digits, so a size above 255 would lose its high bits.
  std::string setinfo(1, char(setSize));
  for (const TStripFile& strip : strips) {
    std::vector<TRgbaImage> cells = draw(strip.part);
    std::string file = std::string(strip.part.name) + Extension(strip.format);
    // A part named head with three PNG cells adds the lines head, head.png and 3. The count is
    // taken from the cells drawn, so it agrees with the strip, and the file name has no folder.
    setinfo +=
        std::string(strip.part.name) + "\n" + file + "\n" + std::to_string(cells.size()) + "\n";
    files.push_back({folder + file, Encode(JoinStrip(cells), strip.format)});
  }
  files.push_back({folder + "setinfo", std::vector<uint8_t>(setinfo.begin(), setinfo.end())});
}

// Random looks of a set follow these (model/look_rules.h).
void AddLookRules(std::vector<TSampleFile>& files, const std::string& name,
                  const TLookRules& rules) {
  const std::string text = LookRulesJson(rules);
  files.push_back(
      {"imagesets/" + name + "/" + kLookRulesFile, std::vector<uint8_t>(text.begin(), text.end())});
}

// Names become paths relative to the data folder, like those in TSampleFile: robot and wave give
// imagesets/robot and animations/wave. Nothing checks that such files are in the list.
TCharacterFile SampleCharacter(const std::string& set, std::vector<std::string> animations) {
  TCharacterFile character;
  character.imageset = "imagesets/" + set;
  for (const std::string& name : animations) character.animations.push_back("animations/" + name);
  return character;
}

// Characters to open in the window or export in one batch, in characters/ beside the sets.
void AddCharacters(std::vector<TSampleFile>& files) {
  TCharacterFile walker = SampleCharacter("default", {"default", "run", "idle"});
  walker.parts["torso"] = {0, 255, 90, 90};
  walker.parts["head"] = {1, 255, 255, 255};

  TCharacterFile robot = SampleCharacter("robot", {"default", "wave", "jump"});
  robot.parts["torso"] = {0, 120, 200, 255};
  robot.parts["head"] = {0, 255, 220, 120};

  TCharacterFile knight = SampleCharacter("pixel", {"default", "run"});
  // The same cell number in every part keeps the outfit whole, as the cell group in PixelSetLooks
  // does for random looks.
  for (const TPartSize& part : kPixelParts) knight.parts[part.name] = {3, 255, 255, 255};
  knight.zoom = 4;
  knight.options.background = TBackground::Transparent;
  knight.options.padding = 2;

  // The first pair is spelled out so that the list's type can be deduced, and the others convert
  // to it. The name is a plain C string, so the path has to start from a std::string.
  for (const auto& [name, character] :
       {std::pair{"walker", walker}, {"robot", robot}, {"pixel-knight", knight}}) {
    std::string path = std::string("characters/") + name + ".character";
    std::string text = FormatCharacterFile(character, path);
    files.push_back({path, std::vector<uint8_t>(text.begin(), text.end())});
  }
}
}  // namespace

std::vector<TSampleFile> SampleFiles() {
  std::vector<TSampleFile> files;
  std::vector<TStripFile> defaultStrips;
  for (const TPartSize& part : kParts) defaultStrips.push_back({part, EFormat::kPng});
  AddImageSet(files, "default", kSampleSetSize, defaultStrips, DrawCharacterCells);

  // Every decoder gets a strip of its own format.
  AddImageSet(files, "robot", kSampleSetSize,
              {{kHead, EFormat::kPng},
               {kTorso, EFormat::kJpeg},
               {kUpperArm, EFormat::kBmp},
               {kLowerArm, EFormat::kTga},
               {kHand, EFormat::kPng},
               {kUpperLeg, EFormat::kJpeg},
               {kLowerLeg, EFormat::kBmp},
               {kFoot, EFormat::kTga}},
              DrawRobotCells);

  std::vector<TStripFile> pixelStrips;
  for (const TPartSize& part : kPixelParts) pixelStrips.push_back({part, EFormat::kPng});
  AddImageSet(files, "pixel", kPixelSetSize, pixelStrips, DrawPixelCells);

  // These names must match the ones given to AddImageSet, since both build the folder from them.
  AddLookRules(files, "default", DefaultSetLooks());
  AddLookRules(files, "robot", RobotSetLooks());
  AddLookRules(files, "pixel", PixelSetLooks());

  for (const auto& anim : SampleAnimations()) {
    // The animation's own name is its file name, and the characters find it by that name.
    files.push_back({"animations/" + anim->name, EncodeAnim(*anim)});
  }
  AddCharacters(files);
  return files;
}

void WriteSampleFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  for (const TSampleFile& file : SampleFiles()) {
    fs::path path = fs::path(folder) / file.path;
    fs::create_directories(path.parent_path());
    // Binary mode keeps line ends in setinfo and bytes of the encoded images from being translated
    // on Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), std::streamsize(file.bytes.size()));
    // Closing flushes what is still buffered, so the check comes after it to catch a late failure
    // such as a full disk. A failed open also ends up there.
    out.close();
    if (!out) throw std::runtime_error("Cannot write " + path.string());
  }
}
