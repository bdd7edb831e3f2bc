#include "render/godot_frames.h"

#include "render/godot_text.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {
constexpr const char* kTextureId = "1_sheet";

std::string Rect2(int64_t x, int64_t y, int64_t w, int64_t h) {
  return "Rect2(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " +
         std::to_string(h) + ")";
}

std::string SubId(size_t index) {
  return "AtlasTexture_" + std::to_string(index + 1);
}

// Frames that would give equal AtlasTextures share one.
using TFrameKey = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool>;
TFrameKey KeyOf(const TSheetFrame& f) {
  return {f.rect.x, f.rect.y, f.rect.w, f.rect.h, f.left, f.top, f.trimmed};
}

std::string SubResource(const TSheetFrame& frame, size_t index, int32_t side) {
  const TSheetRect& r = frame.rect;
  std::string text = "[sub_resource type=\"AtlasTexture\" id=\"" + SubId(index) + "\"]\n";
  text += "atlas = ExtResource(\"" + std::string(kTextureId) + "\")\n";
  text += "region = " + Rect2(r.x, r.y, r.w, r.h) + "\n";
  // The margin's size is how much larger the full frame is than the stored rectangle.
  if (frame.trimmed)
    text +=
        "margin = " + Rect2(frame.left, frame.top, int64_t(side) - r.w, int64_t(side) - r.h) + "\n";
  // A packed sheet has no gap between rectangles: without the clip, a filtered texture
  // would blend in the neighbours' edge pixels.
  text += "filter_clip = true\n";
  return text + "\n";
}

std::string Animation(const TSheetAnimation& animation, const std::vector<size_t>& subs,
                      const std::string& speed) {
  std::string text = "{\n\"frames\": [";
  for (size_t k = 0; k < subs.size(); ++k) {
    text += k ? ", {\n" : "{\n";
    text += "\"duration\": 1.0,\n\"texture\": SubResource(\"" + SubId(subs[k]) + "\")\n}";
  }
  text += "],\n\"loop\": true,\n\"name\": &" + Quoted(animation.name) + ",\n";
  return text + "\"speed\": " + speed + "\n}";
}
}  // namespace

std::string GodotSpriteFrames(const TSheetInfo& info) {
  if (info.frameMs <= 0) throw std::invalid_argument("GodotSpriteFrames: frameMs must be > 0");
  std::map<TFrameKey, size_t> indexOf;
  std::string subResources;
  std::vector<std::vector<size_t>> subsOf;  // per animation, per frame: its sub-resource
  for (const TSheetAnimation& animation : info.animations) {
    std::vector<size_t>& subs = subsOf.emplace_back();
    for (const TSheetFrame& frame : animation.frames) {
      auto [it, added] = indexOf.try_emplace(KeyOf(frame), indexOf.size());
      if (added) subResources += SubResource(frame, it->second, info.frameSide);
      subs.push_back(it->second);
    }
  }
  // One step per resource (the texture and every AtlasTexture) plus the file itself.
  std::string text =
      "[gd_resource type=\"SpriteFrames\" load_steps=" + std::to_string(indexOf.size() + 2) +
      " format=3]\n\n";
  text += "[ext_resource type=\"Texture2D\" path=" + Quoted(info.image) + " id=\"" + kTextureId +
          "\"]\n\n";
  text += subResources;
  text += "[resource]\nanimations = [";
  const std::string speed = FloatText(1000.0 / info.frameMs);
  for (size_t i = 0; i < info.animations.size(); ++i)
    text += (i ? ", " : "") + Animation(info.animations[i], subsOf[i], speed);
  return text + "]\n";
}
