/*
 * Describes a sprite sheet as JSON text: where each frame lies, which frames make up each
 * animation, and the sheet's own data. A sheet of plain rows is first turned into a TSheetInfo by
 * RowsSheetInfo, then written by the same AtlasJson that takes any TSheetInfo. Animation names
 * become object keys, so a repeated name would replace the earlier entry; DistinctNames turns a
 * list of names into one without repeats.
 */
#include "render/atlas.h"

#include <nlohmann/json.hpp>
#include <set>

#include "model/text.h"

std::vector<std::string> DistinctNames(const std::vector<std::string>& names) {
  std::set<std::string> used;
  std::vector<std::string> distinct;
  for (const std::string& name : names) {
    std::string chosen = name;
    // Tested against the names already given out, made-up ones included: "a", "a", "a 2" become
    // "a", "a 2", "a 2 2".
    for (int32_t n = 2; used.count(chosen); ++n) chosen = name + " " + IntToText(n);
    used.insert(chosen);
    distinct.push_back(chosen);
  }
  return distinct;
}

std::string AtlasJson(const TSheetInfo& info) {
  using TJson = nlohmann::ordered_json;
  const int32_t side = info.frameSide;
  // The ordered JSON type keeps keys as inserted; sorted as text, "10" would come before "2".
  TJson frames = TJson::object(), animations = TJson::object(), tags = TJson::array();
  // Runs on across animations, so frame keys are unique in the whole sheet.
  int64_t index = 0;
  for (const TSheetAnimation& animation : info.animations) {
    // Without frames the tag's inclusive end, index - 1, would fall before its start. Animations
    // of 2 and 3 frames get 0 to 1 and 2 to 4.
    if (animation.frames.empty()) continue;
    TJson names = TJson::array();
    const int64_t from = index;
    for (const TSheetFrame& frame : animation.frames) {
      const std::string key = std::to_string(index++);
      const TSheetRect& r = frame.rect;
      frames[key] = {
          {"frame", {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}},
          {"rotated", false},
          {"trimmed", frame.trimmed},
          {"spriteSourceSize", {{"x", frame.left}, {"y", frame.top}, {"w", r.w}, {"h", r.h}}},
          {"sourceSize", {{"w", side}, {"h", side}}},
          {"duration", info.frameMs}};
      names.push_back(key);
    }
    animations[animation.name] = std::move(names);
    tags.push_back(
        {{"name", animation.name}, {"from", from}, {"to", index - 1}, {"direction", "forward"}});
  }
  TJson atlas = {{"frames", std::move(frames)},
                 {"animations", std::move(animations)},
                 {"meta",
                  {{"app", "charmaker"},
                   {"version", CHARMAKER_VERSION},
                   {"image", info.image},
                   {"format", "RGBA8888"},
                   {"size", {{"w", info.width}, {"h", info.height}}},
                   {"scale", "1"},
                   {"frameTags", std::move(tags)}}}};
  // Names are the bytes of file names; any that are not UTF-8 are written with U+FFFD rather
  // than failing the export.
  return atlas.dump(1, ' ', false, TJson::error_handler_t::replace) + "\n";
}

TSheetInfo RowsSheetInfo(const TSheetLayout& layout, const std::vector<TAtlasRow>& rows,
                         const std::string& image, int32_t frameMs) {
  TSheetInfo info;
  info.image = image;
  info.width = int32_t(layout.Width());
  info.height = int32_t(layout.Height());
  info.frameSide = layout.cell;
  info.frameMs = frameMs;
  for (size_t i = 0; i < rows.size(); ++i) {
    TSheetAnimation animation{rows[i].name, {}};
    // Cells are square, so the column offsets serve for rows too. A row without frames still takes
    // up its place.
    const int32_t y = int32_t(layout.CellLeft(int64_t(i)));
    for (int32_t k = 0; k < rows[i].frames; ++k) {
      const TSheetRect rect{int32_t(layout.CellLeft(k)), y, layout.cell, layout.cell};
      // Whole cells, hence no offset and no trimming.
      animation.frames.push_back({rect, 0, 0, false});
    }
    info.animations.push_back(std::move(animation));
  }
  return info;
}

std::string AtlasJson(const TSheetLayout& layout, const std::vector<TAtlasRow>& rows,
                      const std::string& image, int32_t frameMs) {
  return AtlasJson(RowsSheetInfo(layout, rows, image, frameMs));
}
