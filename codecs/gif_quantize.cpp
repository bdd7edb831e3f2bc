// Reducing a frame to the colours a GIF palette can hold.
#include "codecs/gif_quantize.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <queue>
#include <unordered_map>
#include <unordered_set>

namespace {
constexpr size_t kMaxColours = 255;  // a GIF palette's entries besides the clear one
// Levels on a channel that a frame's colours may move for the frames to share a palette.
constexpr int kSharedError = 3;

int Channel(uint32_t rgb, int c) {
  return int(rgb >> (16 - 8 * c) & 0xFF);
}

// Median cut: the box of colours with the widest channel range is split at the pixel-count
// median of that channel until there are enough boxes; each box gives its weighted mean.
std::vector<uint32_t> MedianCut(std::vector<TGifColour> colours, size_t wanted) {
  struct TBox {
    size_t begin, end;
    int channel = 0, range = 0;  // the widest channel and its extent
  };
  const auto measure = [&](TBox& box) {
    box.range = -1;
    for (int c = 0; c < 3; ++c) {
      int low = 255, high = 0;
      for (size_t i = box.begin; i < box.end; ++i) {
        low = std::min(low, Channel(colours[i].rgb, c));
        high = std::max(high, Channel(colours[i].rgb, c));
      }
      if (high - low > box.range) {
        box.range = high - low;
        box.channel = c;
      }
    }
  };
  std::vector<TBox> boxes{{0, colours.size()}};
  measure(boxes[0]);
  while (boxes.size() < wanted) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const TBox& a, const TBox& b) { return a.range < b.range; });
    if (widest->range <= 0) break;  // every box holds a single colour
    TBox box = *widest;
    const int c = box.channel;
    std::sort(colours.begin() + ptrdiff_t(box.begin), colours.begin() + ptrdiff_t(box.end),
              [c](const TGifColour& a, const TGifColour& b) {
                return Channel(a.rgb, c) != Channel(b.rgb, c)
                           ? Channel(a.rgb, c) < Channel(b.rgb, c)
                           : a.rgb < b.rgb;
              });
    uint64_t total = 0, below = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
    size_t cut = box.begin + 1;
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
      below += colours[i].count;
      cut = i + 1;
      if (below * 2 >= total) break;
    }
    *widest = TBox{box.begin, cut};
    measure(*widest);
    boxes.push_back(TBox{cut, box.end});
    measure(boxes.back());
  }
  std::vector<uint32_t> palette;
  for (const TBox& box : boxes) {
    uint64_t sum[3] = {0, 0, 0}, count = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += uint64_t(Channel(colours[i].rgb, c)) * colours[i].count;
      count += colours[i].count;
    }
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) rgb = rgb << 8 | uint32_t((sum[c] + count / 2) / count);
    palette.push_back(rgb);
  }
  return palette;
}

size_t Nearest(const std::vector<uint32_t>& palette, uint32_t rgb) {
  size_t best = 0;
  int bestDistance = 1 << 30;
  for (size_t i = 0; i < palette.size(); ++i) {
    int distance = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = Channel(palette[i], c) - Channel(rgb, c);
      distance += d * d;
    }
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

// Each colour at its nearest entry of a median cut of colours.
TGifColourMap CutMap(const std::vector<TGifColour>& colours, const std::vector<uint32_t>& palette) {
  TGifColourMap map;
  for (const TGifColour& colour : colours) map[colour.rgb] = palette[Nearest(palette, colour.rgb)];
  return map;
}

// The largest difference on any channel between two colours.
int ChannelError(uint32_t rgb, uint32_t shown) {
  int worst = 0;
  for (int c = 0; c < 3; ++c)
    worst = std::max(worst, std::abs(Channel(rgb, c) - Channel(shown, c)));
  return worst;
}

// The largest difference on any channel between a colour and how map shows it.
int WorstError(const std::vector<TGifColour>& colours, const TGifColourMap& map) {
  int worst = 0;
  for (const TGifColour& colour : colours)
    worst = std::max(worst, ChannelError(colour.rgb, map.at(colour.rgb)));
  return worst;
}

// Calls visit(i) for each colour (an index into colours, as indexOf finds it) within
// kSharedError levels of rgb on every channel, rgb's own included.
template <typename TVisit>
void ForEachNear(const std::unordered_map<uint32_t, size_t>& indexOf, uint32_t rgb,
                 TVisit&& visit) {
  const int r = Channel(rgb, 0), g = Channel(rgb, 1), b = Channel(rgb, 2);
  for (int nr = std::max(0, r - kSharedError); nr <= std::min(255, r + kSharedError); ++nr)
    for (int ng = std::max(0, g - kSharedError); ng <= std::min(255, g + kSharedError); ++ng)
      for (int nb = std::max(0, b - kSharedError); nb <= std::min(255, b + kSharedError); ++nb) {
        auto found = indexOf.find(uint32_t(nr) << 16 | uint32_t(ng) << 8 | uint32_t(nb));
        if (found != indexOf.end()) visit(found->second);
      }
}

// A shared palette of few colours, each a colour of the frames, such that every colour's
// nearest entry is within kSharedError levels on each channel: fewer colours compress better,
// and the entries show their own pixels exactly. A greedy cover picks, one at a time, the
// colour whose neighbourhood holds the most pixels not yet covered; a colour whose nearest
// entry is still too far (nearness is measured in distance, the limit per channel) becomes
// an entry itself. None when more than kMaxColours would be needed, or the colours are too
// many to search quickly.
std::optional<std::vector<uint32_t>> CoverWithinSharedError(
    const std::vector<TGifColour>& colours) {
  constexpr size_t kMostColoursSearched = size_t(1) << 16;
  if (colours.size() > kMostColoursSearched) return std::nullopt;
  // A quick bound first: an entry covers a cube of 2 x kSharedError + 1 levels a side, which
  // overlaps at most 8 cells of a grid of that step, so too many occupied cells rule a cover out.
  constexpr int kStep = 2 * kSharedError + 1;
  std::unordered_set<uint32_t> cells;
  for (const TGifColour& colour : colours)
    cells.insert(uint32_t(Channel(colour.rgb, 0) / kStep) << 16 |
                 uint32_t(Channel(colour.rgb, 1) / kStep) << 8 |
                 uint32_t(Channel(colour.rgb, 2) / kStep));
  if (cells.size() > 8 * kMaxColours) return std::nullopt;
  std::unordered_map<uint32_t, size_t> indexOf;
  for (size_t i = 0; i < colours.size(); ++i) indexOf[colours[i].rgb] = i;
  std::vector<bool> covered(colours.size(), false);
  const auto gain = [&](size_t i) {
    uint64_t pixels = 0;
    ForEachNear(indexOf, colours[i].rgb,
                [&](size_t j) { pixels += covered[j] ? 0 : colours[j].count; });
    return pixels;
  };
  // The largest gain first; of equal gains, the colour seen first. Gains only fall, so a
  // stale one is put back with its value now until the top is current.
  using TCandidate = std::pair<uint64_t, size_t>;
  const auto after = [](const TCandidate& a, const TCandidate& b) {
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  };
  std::priority_queue<TCandidate, std::vector<TCandidate>, decltype(after)> queue(after);
  for (size_t i = 0; i < colours.size(); ++i) queue.push({gain(i), i});
  std::vector<uint32_t> palette;
  for (size_t left = colours.size(); left > 0;) {
    const auto [was, i] = queue.top();
    queue.pop();
    if (const uint64_t now = gain(i); now != was) {
      queue.push({now, i});
      continue;
    }
    if (palette.size() == kMaxColours) return std::nullopt;
    palette.push_back(colours[i].rgb);
    ForEachNear(indexOf, colours[i].rgb, [&](size_t j) {
      if (!covered[j]) --left;
      covered[j] = true;
    });
  }
  for (bool added = true; added;) {
    added = false;
    for (const TGifColour& colour : colours) {
      if (ChannelError(colour.rgb, palette[Nearest(palette, colour.rgb)]) <= kSharedError) continue;
      if (palette.size() == kMaxColours) return std::nullopt;
      palette.push_back(colour.rgb);
      added = true;
    }
  }
  return palette;
}
}  // namespace

TGifHistogram GifHistogram(const TRgbaImage& frame) {
  TGifHistogram colours;
  std::unordered_map<uint32_t, size_t> indexOf;
  const size_t pixels = size_t(frame.width) * size_t(frame.height);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &frame.pixels[i * 4];
    if (p[3] < 128) continue;
    const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    auto [it, added] = indexOf.try_emplace(rgb, colours.size());
    if (added) colours.push_back({rgb, 0});
    ++colours[it->second].count;
  }
  return colours;
}

std::vector<TGifColourMap> GifColourMaps(const std::vector<TRgbaImage>& frames) {
  std::vector<TGifHistogram> histograms;
  histograms.reserve(frames.size());
  for (const TRgbaImage& frame : frames) histograms.push_back(GifHistogram(frame));
  return GifColourMaps(histograms);
}

std::vector<TGifColourMap> GifColourMaps(const std::vector<TGifHistogram>& histograms) {
  std::vector<TGifColour> all;
  std::unordered_map<uint32_t, size_t> indexOf;
  for (const TGifHistogram& histogram : histograms) {
    for (const TGifColour& colour : histogram) {
      auto [it, added] = indexOf.try_emplace(colour.rgb, all.size());
      if (added) all.push_back({colour.rgb, 0});
      all[it->second].count += colour.count;
    }
  }
  indexOf.clear();
  std::vector<uint32_t> shared;
  if (all.size() > kMaxColours) {
    std::optional<std::vector<uint32_t>> cover = CoverWithinSharedError(all);
    shared = cover ? std::move(*cover) : MedianCut(std::move(all), kMaxColours);
  }
  std::vector<TGifColourMap> maps;
  maps.reserve(histograms.size());
  for (const TGifHistogram& colours : histograms) {
    TGifColourMap own;
    if (colours.size() <= kMaxColours) {
      for (const TGifColour& colour : colours) own[colour.rgb] = colour.rgb;
      maps.push_back(std::move(own));
      continue;
    }
    own = CutMap(colours, MedianCut(colours, kMaxColours));
    // Sharing costs this frame at most 3 levels more than its own cut, never more than 3.
    TGifColourMap common = CutMap(colours, shared);
    const bool share =
        WorstError(colours, common) <= std::max(kSharedError, WorstError(colours, own));
    maps.push_back(share ? std::move(common) : std::move(own));
  }
  return maps;
}

std::vector<uint32_t> GifShownColours(const TRgbaImage& frame, const TGifColourMap& map) {
  const size_t pixels = size_t(frame.width) * size_t(frame.height);
  std::vector<uint32_t> shown(pixels, kGifClear);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &frame.pixels[i * 4];
    if (p[3] >= 128)
      shown[i] = kGifOpaque | map.at(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
  }
  return shown;
}
