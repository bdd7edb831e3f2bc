/*
 * Gathers animation frames and lays them out on one sheet. NewFrameStore checks the limits, and
 * AddFrame trims each frame and keeps equal ones once, as runs of pixels. PlanPackedSheet then
 * places the kept rectangles, and ForEachPackedRow draws the sheet from the runs one row at a
 * time, which PackFrames collects into an image. An index into store.trimmed is also the index
 * into plan.rects, so a plan fits only the store it was made from, with no frames added since.
 */
#include "render/packed_sheet.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "errors/errors.h"
#include "model/text.h"
#include "raster/pixel_runs.h"
#include "raster/rect_pack.h"
#include "render/atlas.h"

namespace {

// Shared by the checks on creating, adding and packing, so the advice is the same whichever of
// them finds the sheet too small.
std::string DoesNotFitText(int32_t maxSize) {
  const std::string side = IntToText(maxSize);
  return "The frames do not fit one sheet of " + side + " x " + side +
         " pixels. A smaller frame size, one sheet per animation or a larger max size would help.";
}

// Both bounds are allowed values.
void CheckRange(const char* what, int32_t value, int32_t low, int32_t high) {
  if (value >= low && value <= high) return;
  throw EMessage(std::string("The ") + what + " must be " + IntToText(low) + " to " +
                 IntToText(high) + " pixels, not " + IntToText(value) + ".");
}

// FNV-1a, 64 bits.
uint64_t Hash(uint64_t hash, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 1099511628211u;
  return hash;
}

// Takes the bytes in memory order, so the result depends on the machine's byte order and suits
// lookups within one run, not storage.
uint64_t Hash(uint64_t hash, int32_t value) {
  uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);
  return Hash(hash, bytes, 4);
}

// Finds the smallest rectangle holding every pixel that differs from the background. In a frame of
// side 8 with such pixels at x 2..4 and y 5..6 it gives left 2, top 5, width 3, height 2. The
// frame must be square, which AddFrame checks.
TTrimmedFrame Trim(const TRgbaImage& frame, const std::array<uint8_t, 4>& background) {
  const int32_t side = frame.width;
  // The limits start inside out, so the first differing pixel sets all four; right stays -1 if
  // there is none.
  int32_t left = side, top = side, right = -1, bottom = -1;  // right, bottom: inclusive
  for (int32_t y = 0; y < side; ++y) {
    const uint8_t* row = &frame.pixels[size_t(y) * size_t(side) * 4];
    for (int32_t x = 0; x < side; ++x) {
      // All four bytes count: a fully transparent pixel with another colour than the background's
      // is still content.
      if (std::memcmp(row + size_t(x) * 4, background.data(), 4) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      // Rows are visited downwards, so the latest one is the lowest and needs no max.
      bottom = y;
    }
  }
  if (right < 0) left = top = right = bottom = 0;  // all background: its top-left pixel
  TTrimmedFrame trimmed;
  trimmed.left = left;
  trimmed.top = top;
  trimmed.width = right - left + 1;
  trimmed.height = bottom - top + 1;
  // Runs are made per row and never cross into the next, because ForEachPackedRow reads them back
  // one row at a time.
  for (int32_t y = 0; y < trimmed.height; ++y) {
    AppendRowRuns(trimmed.runs, &frame.pixels[(size_t(top + y) * size_t(side) + size_t(left)) * 4],
                  trimmed.width);
  }
  trimmed.runs.shrink_to_fit();
  uint64_t hash = 14695981039346656037u;
  // Covers the same fields that SameFrame compares, so equal frames always meet under one hash.
  // The same picture in another place counts as a different frame.
  for (int32_t value : {left, top, trimmed.width, trimmed.height}) hash = Hash(hash, value);
  trimmed.hash = Hash(hash, trimmed.runs.data(), trimmed.runs.size());
  return trimmed;
}

// Equal hashes alone prove nothing, so the content is compared in full before a frame is shared.
bool SameFrame(const TTrimmedFrame& a, const TTrimmedFrame& b) {
  // The same pixels always make the same runs.
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
         a.runs == b.runs;
}

}  // namespace

std::array<uint8_t, 4> BackgroundPixel(const TExportOptions& options) {
  switch (options.background) {
    case TBackground::Transparent:
      return {0, 0, 0, 0};
    case TBackground::Colour:
      return {options.red, options.green, options.blue, 255};
    case TBackground::Magenta:
      break;
  }
  return {255, 0, 255, 255};
}

TFrameStore NewFrameStore(int32_t frameSide, int32_t padding, int32_t maxSize) {
  CheckRange("frame size", frameSide, kMinFrameSide, kMaxFrameSide);
  CheckRange("padding", padding, 0, kMaxPadding);
  CheckRange("max size", maxSize, 1, kMaxSheetSide);
  // Even a single pixel needs padding on both sides: with padding 2 the sheet must be at least 5
  // wide.
  if (1 + 2 * padding > maxSize) throw EMessage(DoesNotFitText(maxSize));
  TFrameStore store;
  store.frameSide = frameSide;
  store.padding = padding;
  store.maxSize = maxSize;
  return store;
}

// The checks all come before the first change to the store, so a frame they refuse leaves it as it
// was.
void AddFrame(TFrameStore& store, int32_t animation, const TRgbaImage& frame,
              const std::array<uint8_t, 4>& background) {
  const int32_t side = store.frameSide;
  if (side < 1 || frame.width != side || frame.height != side ||
      frame.pixels.size() != size_t(side) * size_t(side) * 4 || animation < 0) {
    throw std::invalid_argument("AddFrame: not a frame of the store's size");
  }
  TTrimmedFrame trimmed = Trim(frame, background);
  const int32_t p = store.padding, max = store.maxSize;
  // The frame must fit by itself with padding on both sides: with max 64 and padding 2, a width of
  // 60 fits and 61 does not.
  if (trimmed.width + 2 * p > max || trimmed.height + 2 * p > max) {
    throw EMessage(DoesNotFitText(max));
  }
  auto [from, to] = store.byHash.equal_range(trimmed.hash);
  for (auto it = from; it != to; ++it) {
    if (!SameFrame(store.trimmed[size_t(it->second)], trimmed)) continue;
    // A repeated frame costs only this reference; it takes no further area on the sheet.
    store.frames.push_back({animation, it->second});
    return;
  }
  // Every frame takes its padded area of the sheet's inside; past that none can fit, so the
  // store never grows beyond one sheet's worth of pixels.
  const int64_t area = int64_t(trimmed.width + p) * (trimmed.height + p);
  // Each rectangle is counted with the padding on its right and below, which leaves one strip at
  // the left and top to subtract. With max 64 and padding 2 the inside is 62 x 62 = 3844, and a 10
  // x 6 frame takes 12 x 8 = 96. Passing is necessary but not sufficient: PackRectangles can still
  // find no layout.
  const int64_t inside = int64_t(max - p) * (max - p);
  if (store.paddedArea + area > inside) throw EMessage(DoesNotFitText(max));
  // Read before the push_back below, so it is the position the frame is about to take.
  const int32_t index = int32_t(store.trimmed.size());
  store.byHash.emplace(trimmed.hash, index);
  store.paddedArea += area;
  store.trimmed.push_back(std::move(trimmed));
  store.frames.push_back({animation, index});
}

// Touches no pixels: it only decides where each stored rectangle goes and which rectangle each
// frame shows.
TPackedPlan PlanPackedSheet(const TFrameStore& store, const std::vector<std::string>& names,
                            int32_t frameMs) {
  if (store.frames.empty()) {
    throw EMessage("Nothing to export: no animation in the list has a frame.");
  }
  for (const TStoredFrame& frame : store.frames) {
    // frame.animation is used as an index further down. AddFrame has refused negative ones, so
    // only the upper bound is left to check.
    if (size_t(frame.animation) >= names.size()) {
      throw std::invalid_argument("PackFrames: a frame of an animation without a name");
    }
  }
  std::vector<TPackSize> sizes;
  sizes.reserve(store.trimmed.size());
  // In the store's order, so that places[i] belongs to trimmed[i].
  for (const TTrimmedFrame& t : store.trimmed) sizes.push_back({t.width, t.height});
  const std::optional<TPacking> packing = PackRectangles(sizes, store.padding, store.maxSize);
  if (!packing) throw EMessage(DoesNotFitText(store.maxSize));

  TPackedPlan plan;
  plan.rects.reserve(store.trimmed.size());
  for (size_t i = 0; i < store.trimmed.size(); ++i) {
    const TTrimmedFrame& t = store.trimmed[i];
    plan.rects.push_back({packing->places[i].x, packing->places[i].y, t.width, t.height});
  }
  TSheetInfo& info = plan.info;
  info.width = packing->width;
  info.height = packing->height;
  info.frameSide = store.frameSide;
  info.frameMs = frameMs;
  // Added in the order of names, which frame.animation counts by; an animation without frames
  // stays in the list, empty.
  for (const std::string& name : DistinctNames(names)) info.animations.push_back({name, {}});
  // store.frames is in the order of the AddFrame calls, so that order becomes each animation's
  // play order.
  for (const TStoredFrame& frame : store.frames) {
    const TTrimmedFrame& t = store.trimmed[size_t(frame.trimmed)];
    info.animations[size_t(frame.animation)].frames.push_back(
        {plan.rects[size_t(frame.trimmed)], t.left, t.top,
         t.width < store.frameSide || t.height < store.frameSide});
  }
  return plan;
}

// Needs only one row of pixels in memory. The buffer is used again for the next row, so onRow must
// copy what it wants to keep.
void ForEachPackedRow(const TFrameStore& store, const TPackedPlan& plan,
                      const std::function<void(const uint8_t* row)>& onRow) {
  const std::vector<TSheetRect>& rects = plan.rects;
  // The frames by their top row; those crossing the current row are active.
  std::vector<size_t> order(rects.size()), active;
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return rects[a].y < rects[b].y; });
  std::vector<uint8_t> row(size_t(plan.info.width) * 4);
  std::vector<size_t> readFrom(rects.size(), 0);  // where each frame's next row's runs start
  size_t next = 0;
  for (int32_t y = 0; y < plan.info.height; ++y) {
    for (; next < order.size() && rects[order[next]].y <= y; ++next) active.push_back(order[next]);
    // A rectangle with y 4 and height 3 covers rows 4 to 6 and is dropped at row 7.
    std::erase_if(active, [&](size_t i) { return rects[i].y + rects[i].h <= y; });
    // Clears the previous row. Padding and unused space therefore stay zero in all four channels,
    // whatever background the frames were trimmed against.
    std::fill(row.begin(), row.end(), 0);
    for (size_t i : active) {
      // The runs can only be followed from the start, so each frame remembers where its next row
      // begins. This holds because an active frame is read exactly once in every row from its top.
      readFrom[i] =
          ReadRowRuns(store.trimmed[i].runs, readFrom[i], &row[size_t(rects[i].x) * 4], rects[i].w);
    }
    onRow(row.data());
  }
}

TPackedSheet PackFrames(const TFrameStore& store, const std::vector<std::string>& names,
                        int32_t frameMs) {
  TPackedPlan plan = PlanPackedSheet(store, names, frameMs);
  TPackedSheet sheet;
  TRgbaImage& pixels = sheet.pixels;
  pixels = {plan.info.width, plan.info.height, {}};
  pixels.pixels.reserve(size_t(pixels.width) * size_t(pixels.height) * 4);
  ForEachPackedRow(store, plan, [&](const uint8_t* row) {
    pixels.pixels.insert(pixels.pixels.end(), row, row + size_t(pixels.width) * 4);
  });
  // Moved only after the rows are drawn, since ForEachPackedRow reads the sheet's size from
  // plan.info.
  sheet.info = std::move(plan.info);
  return sheet;
}
