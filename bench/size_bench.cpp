// The size lines: our files against their peers', on the same pixels.
#include "bench/size_bench.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <tuple>

#include "bench/fixtures.h"
#include "bench/size_peers.h"
#include "codecs/decode.h"
#include "codecs/png_writer.h"
#include "model/anim_file.h"
#include "model/imageset.h"
#include "os/files.h"
#include "render/export.h"

namespace {
bool KeepGoing(int64_t, int64_t) {
  return true;
}

std::optional<double> FileSize(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return double(info.st_size);
}

std::optional<double> Ratio(std::optional<double> ours, std::optional<double> peer) {
  if (!ours || !peer || *peer <= 0) return std::nullopt;
  return *ours / *peer;
}

// Runs a shell command whose words are all ours (fixed tools, scratch paths); true on success.
bool Run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool Have(const char* tool) {
  return Run(std::string("command -v ") + tool);
}

// The sample character as charmaker-export reads it by default: its five animations (or those
// named), no padding, at frameSize.
TDocument Sample(const std::vector<std::string>& names, TBackground background, int32_t frameSize) {
  TDocument doc;
  const std::string data = CHARMAKER_SAMPLE_DATA;
  doc.imageset = LoadImageSetFolder(data + "/imagesets/default", "default");
  doc.look = DefaultLook(doc.imageset);
  for (const std::string& name : names)
    doc.animations.push_back(LoadAnimFile(data + "/animations/" + name, name));
  doc.options.background = background;
  doc.options.frameSize = frameSize;
  return doc;
}

const std::vector<std::string> kAllAnimations = {"default", "idle", "run", "jump", "wave"};

// Our rows sheet against optipng -o2 of the same file.
std::optional<double> PngAgainstOptipng(const std::string& dir, TBackground background,
                                        TPngSize png) {
  const std::string ours = dir + "/sheet.png", peer = dir + "/optipng.png";
  TDocument doc = Sample(kAllAnimations, background, 0);
  doc.options.png = png;
  WriteSheet(doc, ours, KeepGoing);
  std::remove(peer.c_str());  // optipng will not write over a file
  if (!Have("optipng") || !Run("optipng -quiet -o2 -out " + peer + " " + ours)) return std::nullopt;
  return Ratio(FileSize(ours), FileSize(peer));
}

// The run's frames at 96 pixels on a transparent ground, as single PNG files for the tools
// (cut from our rows sheet, whose pixels are exact), and our preview of kind.
std::vector<std::string> RunFrames(const std::string& dir, TPreviewKind kind) {
  TDocument doc = Sample({"run"}, TBackground::Transparent, 96);
  doc.options.preview = kind;
  const TExportResult result = WriteSheet(doc, dir + "/run.png", KeepGoing);
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(dir + "/run.png");
  if (!bytes) throw std::runtime_error("the run's sheet does not read back");
  const std::optional<TRgbaImage> sheet = DecodePng(bytes->data(), bytes->size());
  if (!sheet) throw std::runtime_error("the run's sheet does not read back");
  std::vector<std::string> files;
  for (int32_t k = 0; k < result.sheets.at(0).previews.at(0).frames; ++k) {
    TRgbaImage frame{96, 96, {}};
    for (int32_t y = 0; y < 96; ++y) {
      const uint8_t* row = &sheet->pixels[(size_t(y) * size_t(sheet->width) + size_t(k) * 96) * 4];
      frame.pixels.insert(frame.pixels.end(), row, row + 96 * 4);
    }
    char name[32];
    std::snprintf(name, sizeof name, "/frame%03d.png", int(k));
    files.push_back(dir + name);
    WriteWholeFile(files.back(), EncodePng(frame));
  }
  return files;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += " " + word;
  return joined;
}

std::optional<double> GifAgainstGifsicle(const std::string& dir) {
  const std::vector<std::string> frames = RunFrames(dir, TPreviewKind::Gif);
  // Debian's ImageMagick 6 under its own name, where another convert may come first.
  const char* convert = Have("convert-im6.q16") ? "convert-im6.q16" : "convert";
  if (!Have(convert) || !Have("gifsicle") ||
      !Run(std::string(convert) + " -delay 10 -loop 0 -dispose background" + Joined(frames) +
           " -layers optimize " + dir + "/magick.gif") ||
      !Run("gifsicle -O3 " + dir + "/magick.gif -o " + dir + "/gifsicle.gif"))
    return std::nullopt;
  return Ratio(FileSize(dir + "/run-run.gif"), FileSize(dir + "/gifsicle.gif"));
}

std::optional<double> WebpAgainstImg2webp(const std::string& dir) {
  const std::vector<std::string> frames = RunFrames(dir, TPreviewKind::Webp);
  if (!Have("img2webp") ||
      !Run("img2webp -lossless -loop 0 -d 100" + Joined(frames) + " -o " + dir + "/img2webp.webp"))
    return std::nullopt;
  return Ratio(FileSize(dir + "/run-run.webp"), FileSize(dir + "/img2webp.webp"));
}

// The packed sheet's area against the peer's for the same rectangles, and the share of the
// sheet they cover.
std::pair<double, double> PackedAgainstMaxRects(const std::string& dir, int32_t frameSize,
                                                int32_t padding) {
  TDocument doc = Sample(kAllAnimations, TBackground::Transparent, frameSize);
  doc.options.layout = TSheetKind::Packed;
  doc.options.padding = padding;
  const TExportResult result = WriteSheet(doc, dir + "/packed.png", KeepGoing);
  const double area = double(result.sheets.at(0).width) * result.sheets.at(0).height;
  std::ifstream atlas(result.sheets.at(0).atlas);
  // In the atlas's order, the frames' play order, so that the peer takes the rectangles in the
  // order they come and not in the order our packing happened to place them.
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(atlas);
  std::set<std::tuple<int, int, int, int>> seen;  // each stored frame once
  std::vector<TPackSize> sizes;
  double covered = 0;
  for (const auto& frame : json.at("frames")) {
    const auto& r = frame.at("frame");
    const int w = r.at("w").get<int>(), h = r.at("h").get<int>();
    if (!seen.insert({r.at("x").get<int>(), r.at("y").get<int>(), w, h}).second) continue;
    sizes.push_back({w, h});
    covered += double(w) * h;
  }
  return {area / double(MaxRectsPeerArea(sizes, padding)), covered / area};
}
}  // namespace

std::vector<TSizeLine> MeasureSizes() {
  TBenchDir dir;
  std::vector<TSizeLine> lines = {
      {"png-size/optipng", PngAgainstOptipng(dir.path, TBackground::Magenta, TPngSize::Normal),
       1.03},
      {"png-size-transparent/optipng",
       PngAgainstOptipng(dir.path, TBackground::Transparent, TPngSize::Normal), 1.03},
      {"png-size-small/optipng", PngAgainstOptipng(dir.path, TBackground::Magenta, TPngSize::Small),
       1},
      {"png-size-small-transparent/optipng",
       PngAgainstOptipng(dir.path, TBackground::Transparent, TPngSize::Small), 1},
      {"gif-size/gifsicle", GifAgainstGifsicle(dir.path), 1},
      {"webp-size/img2webp", WebpAgainstImg2webp(dir.path), 1},
      {"scene-bytes/sheet-bytes", SceneAgainstSheetBytes(), 0.05}};
  for (int32_t frameSize : {64, 128, 240})
    for (int32_t padding : {0, 2}) {
      const auto [area, occupancy] = PackedAgainstMaxRects(dir.path, frameSize, padding);
      const std::string which = std::to_string(frameSize) + "-" + std::to_string(padding);
      lines.push_back({"packed-area-" + which + "/maxrects", area, 1});
      lines.push_back({"packed-occupancy-" + which, occupancy, std::nullopt});
    }
  return lines;
}
