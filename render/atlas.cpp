#include "render/atlas.h"

#include <nlohmann/json.hpp>
#include <set>

#include "model/text.h"

std::vector<std::string> DistinctNames(const std::vector<std::string>& names) {
  std::set<std::string> used;
  std::vector<std::string> distinct;
  for (const std::string& name : names) {
    std::string chosen = name;
    for (int32_t n = 2; used.count(chosen); ++n) chosen = name + " " + IntToText(n);
    used.insert(chosen);
    distinct.push_back(chosen);
  }
  return distinct;
}

std::string AtlasJson(const TSheetLayout& layout, const std::vector<TAtlasRow>& rows,
                      const std::string& image, int32_t frameMs) {
  using TJson = nlohmann::ordered_json;
  const int64_t c = layout.cell;
  TJson frames = TJson::object(), animations = TJson::object(), tags = TJson::array();
  int64_t index = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].frames <= 0) continue;
    TJson names = TJson::array();
    const int64_t from = index;
    for (int32_t k = 0; k < rows[i].frames; ++k, ++index) {
      const std::string key = std::to_string(index);
      frames[key] = {
          {"frame",
           {{"x", layout.CellLeft(k)}, {"y", layout.CellLeft(int64_t(i))}, {"w", c}, {"h", c}}},
          {"rotated", false},
          {"trimmed", false},
          {"spriteSourceSize", {{"x", 0}, {"y", 0}, {"w", c}, {"h", c}}},
          {"sourceSize", {{"w", c}, {"h", c}}},
          {"duration", frameMs}};
      names.push_back(key);
    }
    animations[rows[i].name] = std::move(names);
    tags.push_back(
        {{"name", rows[i].name}, {"from", from}, {"to", index - 1}, {"direction", "forward"}});
  }
  TJson atlas = {{"frames", std::move(frames)},
                 {"animations", std::move(animations)},
                 {"meta",
                  {{"app", "charmaker"},
                   {"version", CHARMAKER_VERSION},
                   {"image", image},
                   {"format", "RGBA8888"},
                   {"size", {{"w", layout.Width()}, {"h", layout.Height()}}},
                   {"scale", "1"},
                   {"frameTags", std::move(tags)}}}};
  // Names are the bytes of file names; any that are not UTF-8 are written with U+FFFD rather
  // than failing the export.
  return atlas.dump(1, ' ', false, TJson::error_handler_t::replace) + "\n";
}
