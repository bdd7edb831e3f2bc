/*
 * Turns a drawing's origin into a layer name and back, and takes the layers so named out of a
 * loaded drawing. TakeGuide passes each ungrouped guide's name to ParseGuideLayerName, compares
 * the results, then erases those layers. GuideLayerName writes the text that the parser reads
 * field by field, so wording and order must change in both together.
 */
#include "model/drawing_guide.h"

#include <algorithm>

#include "errors/errors.h"
#include "model/text.h"

namespace {
const std::string kGuide = "skeleton";
const std::string kOpen = "skeleton (";

bool HasControlCharacter(const std::string& text) {
  // Without the cast, bytes of UTF-8 letters would be negative where char is signed and count as
  // below 0x20.
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Takes "<key> <number>, " (or the number up to the end when last) off the front of text.
std::optional<int32_t> Field(std::string_view& text, std::string_view key, int32_t lowest,
                             int32_t highest) {
  // A wrong key leaves text untouched, while a bad number is still taken off. From "scale 2, cell
  // size 36, pose tpose:0" the key "scale " yields 2 and leaves "cell size 36, pose tpose:0".
  if (text.substr(0, key.size()) != key) return std::nullopt;
  text.remove_prefix(key.size());
  size_t stop = text.find(", ");
  auto number = ParseWholeNumber(text.substr(0, stop), lowest, highest);
  text.remove_prefix(stop == std::string_view::npos ? text.size() : stop + 2);
  return number;
}
}  // namespace

std::string GuideLayerName(const TDrawingOrigin& origin) {
  if (HasControlCharacter(origin.pose)) return kGuide;
  return kOpen + "scale " + std::to_string(origin.scale) + ", cell size " +
         std::to_string(origin.setsize) + ", pose " + origin.pose + ":" +
         std::to_string(origin.frame) + ")";
}

bool IsGuideLayerName(const std::string& name) {
  return name == kGuide || name.rfind(kOpen, 0) == 0;
}

std::optional<TDrawingOrigin> ParseGuideLayerName(const std::string& name) {
  if (!IsGuideLayerName(name) || name == kGuide) return std::nullopt;
  const std::string fail = "the guide layer \"" + name +
                           "\" does not read as \"skeleton (scale K, cell size S, pose "
                           "ANIMATION:FRAME)\" with K from 1 to 8 and S from 1 to 255";
  if (name.back() != ')' || HasControlCharacter(name)) throw EDrawingError(fail);
  std::string_view text(name);
  // The name starts with kOpen and ends in ")", which kOpen lacks, so the length cannot go below
  // zero.
  text = text.substr(kOpen.size(), text.size() - kOpen.size() - 1);
  TDrawingOrigin origin;
  auto scale = Field(text, "scale ", 1, 8);
  auto setsize = Field(text, "cell size ", 1, 255);
  if (!scale || !setsize || text.substr(0, 5) != "pose ") throw EDrawingError(fail);
  text.remove_prefix(5);
  // The last colon splits, so a pose name may hold colons itself: "a:b:3" is frame 3 of "a:b".
  size_t colon = text.rfind(':');
  auto frame = colon == std::string_view::npos ? std::nullopt
                                               : ParseWholeNumber(text.substr(colon + 1), 0, 65535);
  if (!frame || colon == 0) throw EDrawingError(fail);
  origin.pose = std::string(text.substr(0, colon));
  // The pose is a file in animations/: a drawing from anywhere must not name one elsewhere.
  if (origin.pose.find('/') != std::string::npos || origin.pose == "." || origin.pose == "..")
    throw EDrawingError("the guide layer \"" + name +
                        "\" names a pose outside animations/; a pose is one file name there");
  origin.frame = *frame;
  origin.scale = *scale;
  origin.setsize = *setsize;
  return origin;
}

std::optional<TDrawingOrigin> TakeGuide(TOraDrawing& drawing) {
  std::optional<TDrawingOrigin> found;
  // The layers come bottom first; the topmost guide is read first.
  for (auto layer = drawing.layers.rbegin(); layer != drawing.layers.rend(); ++layer) {
    if (!layer->groups.empty() || !IsGuideLayerName(layer->name)) continue;
    std::optional<TDrawingOrigin> origin = ParseGuideLayerName(layer->name);
    // A plain "skeleton" gives no origin, so it never conflicts with another guide.
    if (origin && found && !(*origin == *found))
      throw EDrawingError("the guide layers \"" + GuideLayerName(*found) + "\" and \"" +
                          layer->name + "\" say different things");
    if (origin && !found) found = origin;
  }
  // Erasing waits until every name has been read, so a throw above leaves the drawing's layers as
  // they were.
  std::erase_if(drawing.layers, [](const TOraLayer& layer) {
    return layer.groups.empty() && IsGuideLayerName(layer.name);
  });
  return found;
}
