// Sprite-sheet export: every animation of AnimList, posed with the character's appearance,
// as one PNG. One row per animation in list order, one SetSize x SetSize cell per frame.
//
// The steps: collect the animations, lay out the sheet, render one row of cells at a time
// on an off-screen surface the size of the canvas, and stream each row to the PNG encoder,
// so that memory holds one row of cells however many rows the sheet has.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TAnim;

// The canvas's drawing surface, on which each cell is drawn before its middle is read back.
constexpr int32_t kCanvasWidth = 430;   // pixels
constexpr int32_t kCanvasHeight = 470;  // pixels

struct TSheetLayout {
  int32_t cell = 0;     // pixels on a side: SetSize
  int32_t columns = 0;  // the most frames of any animation
  int32_t rows = 0;     // one per animation
  int64_t Width() const { return int64_t(columns) * cell; }
  int64_t Height() const { return int64_t(rows) * cell; }
};

TSheetLayout LayOutSheet(const std::vector<std::shared_ptr<TAnim>>& anims, int32_t cell);

// Draws every frame of anim (through CurrentAnim and SetFrame, as the canvas would) and
// copies the middle cell x cell square of each into band, which holds one sheet row of
// layout.Width() x layout.cell RGBA pixels. Columns past the last frame are transparent.
// onCell is called after each cell and may answer false to stop early.
bool RenderSheetRow(const std::shared_ptr<TAnim>& anim, const TSheetLayout& layout,
                    std::vector<uint8_t>& band, const std::function<bool()>& onCell);

// What became of an export.
enum class TExportOutcome { Written, Cancelled };

// Writes the sheet of anims at path with the current appearance, Zoom and SetSize, through
// a temporary file moved over path only when complete. progress(done, total) is called per
// cell and answers false to cancel. CurrentAnim, CurrentFrame and the drawing target are
// as before afterwards. Raises EMessage with the user's text when there is nothing to
// export or the file cannot be written; an existing file at path is then left unchanged.
TExportOutcome WriteSheet(const std::vector<std::shared_ptr<TAnim>>& anims,
                          const std::string& path,
                          const std::function<bool(int64_t done, int64_t total)>& progress);

// The animations of AnimList, in list order.
std::vector<std::shared_ptr<TAnim>> AnimListAnims();
