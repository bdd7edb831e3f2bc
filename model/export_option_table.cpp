/*
 * Keeps the export options as one table of rows, with the functions that work from a row instead
 * of from a named option. Values pass through as whole numbers, read by the row's field, so the
 * code here needs no knowledge of a field's real type. OptionText and ParseOptionText are each
 * other's reverse for Number and Choice rows, and CheckExportOptions walks the table, so a new
 * Number row is range-checked without further code.
 */
#include "model/export_option_table.h"

#include <stdexcept>

#include "errors/errors.h"
#include "model/text.h"

// The table is built on the first call and lives until the program ends, so references to it and
// to its rows, such as ExportOptionRow's, may be kept.
const std::vector<TOptionRow>& ExportOptionRows() {
  // Members must be named in the order TOptionRow declares them, and those left out take its
  // defaults. The ranges and defaults inside the help texts are plain words: a changed limit such
  // as kMaxPadding needs its help changed by hand. The order of words must match the enum's
  // values, since the index is what gets stored. A row's place here and its dialogPlace are
  // independent: frameSize is the fifth row but third in the dialog.
  static const std::vector<TOptionRow> rows = {
      {.key = "padding",
       .field = FieldOf<&TExportOptions::padding>(),
       .kind = TOptionKind::Number,
       .lowest = 0,
       .highest = kMaxPadding,
       .flag = "--padding",
       .valueName = "N",
       .help = "transparent pixels around and between cells, 0..64 (default: 0)",
       .sheetOnly = true,
       .dialogName = "padding",
       .label = "Padding:",
       .suffix = " px",
       .dialogPlace = 1,
       .what = "padding",
       .unit = "pixels"},
      {.key = "frameMs",
       .field = FieldOf<&TExportOptions::frameMs>(),
       .kind = TOptionKind::Number,
       .lowest = kMinFrameMs,
       .highest = kMaxFrameMs,
       .flag = "--frame-ms",
       .valueName = "N",
       .help = "duration of every frame in the atlas, 1..60000 ms (default: 100)",
       .dialogName = "frameMs",
       .label = "Frame duration:",
       .suffix = " ms",
       .dialogPlace = 2,
       .what = "frame duration",
       .unit = "ms"},
      {.key = "split",
       .field = FieldOf<&TExportOptions::split>(),
       .kind = TOptionKind::Switch,
       .flag = "--split",
       .help = "one FILE-ANIMATION.png and atlas per animation instead of one sheet (--no-split: "
               "one sheet)",
       .sheetOnly = true,
       .control = TOptionControl::Check,
       .dialogName = "split",
       .label = "One sheet per animation",
       .dialogPlace = 6},
      {.key = "atlas",
       .field = FieldOf<&TExportOptions::atlas>(),
       .kind = TOptionKind::Switch,
       .flag = "--atlas",
       .help = "write the atlas FILE.json (the default; --no-atlas: write no atlas)",
       .sheetOnly = true,
       .control = TOptionControl::Check,
       .dialogName = "atlas",
       .label = "Write the atlas (.json) beside each sheet",
       .dialogPlace = 7},
      {.key = "frameSize",
       .field = FieldOf<&TExportOptions::frameSize>(),
       .kind = TOptionKind::Number,
       .lowest = kMinFrameSide,
       .highest = kMaxFrameSide,
       .automatic = "auto",
       .flag = "--frame-size",
       .valueName = "N|auto",
       .help = "every frame N x N pixels, 8..4096: drawn at the smallest whole zoom that covers it "
               "and reduced by area; auto: the set's cell size x zoom (the default)",
       .fileOmitsDefault = true,
       .dialogName = "frameSize",
       .label = "Frame size:",
       .suffix = " px",
       .automaticLabel = "Automatic (cell size \u00d7 zoom)",
       .dialogPlace = 3,
       .what = "frame size",
       .unit = "pixels"},
      {.key = "layout",
       .field = FieldOf<&TExportOptions::layout>(),
       .kind = TOptionKind::Choice,
       .words = {"rows", "packed"},  // in the order of TSheetKind
       .flag = "--layout",
       .valueName = "rows|packed",
       .help = "rows: one row per animation; packed: frames trimmed, identical frames once, "
               "packed into the smallest sheet within --max-size (default: rows)",
       .sheetOnly = true,
       .control = TOptionControl::Combo,
       .dialogName = "layout",
       .label = "Layout:",
       .items = {"Rows (one row per animation)", "Packed (trimmed, repeats stored once)"},
       .dialogPlace = 4},
      {.key = "maxSize",
       .field = FieldOf<&TExportOptions::maxSize>(),
       .kind = TOptionKind::Number,
       .lowest = kMinFrameSide,
       .highest = kMaxSheetSide,
       .flag = "--max-size",
       .valueName = "N",
       .help = "the packed sheet's largest width and height, 8..8192 (default: 4096)",
       .sheetOnly = true,
       .dialogName = "maxSize",
       .label = "Max size:",
       .suffix = " px",
       .dialogPlace = 5,
       .what = "max size",
       .unit = "pixels"},
      {.key = "godot",
       .field = FieldOf<&TExportOptions::godot>(),
       .kind = TOptionKind::Switch,
       .flag = "--godot",
       .help = "write FILE.tres beside each PNG: Godot 4 sprite frames for an AnimatedSprite2D "
               "(--no-godot: none)",
       .sheetOnly = true,
       .control = TOptionControl::Check,
       .dialogName = "godot",
       .label = "Godot sprite frames (.tres) beside each sheet",
       .dialogPlace = 8},
      {.key = "preview",
       .field = FieldOf<&TExportOptions::preview>(),
       .kind = TOptionKind::Choice,
       .words = {"none", "gif", "webp"},  // in the order of TPreviewKind
       .flag = "--preview",
       .valueName = "none|gif|webp",
       .help = "one looping FILE-ANIMATION.gif or .webp per animation with frames (default: none)",
       .sheetOnly = true,
       .control = TOptionControl::Combo,
       .dialogName = "preview",
       .label = "Animated previews:",
       .items = {"None", "GIF", "WebP"},
       .dialogPlace = 9},
      {.key = "png",
       .field = FieldOf<&TExportOptions::png>(),
       .kind = TOptionKind::Choice,
       .words = {"normal", "small"},  // in the order of TPngSize
       .flag = "--png",
       .valueName = "normal|small",
       .help = "small: the smallest sheets zlib makes, up to several times slower on busy sheets "
               "(default: normal)",
       .sheetOnly = true,
       .control = TOptionControl::Check,
       .dialogName = "smallPng",
       .label = "Smallest PNG (slower to write)",
       .dialogPlace = 10},
      {.key = "sceneSteps",
       .field = FieldOf<&TExportOptions::sceneSteps>(),
       .kind = TOptionKind::Switch,
       .flag = "--scene-steps",
       .help = "in a Godot scene (--output FILE.tscn), hold every frame's pose until the next, as "
               "the sheet does, instead of moving smoothly between them",
       .fileOmitsDefault = true,
       .control = TOptionControl::Check,
       .dialogName = "sceneSteps",
       .label = "Godot scene: hold each frame (no smooth motion between frames)",
       .dialogPlace = 11},
  };
  return rows;
}

const TOptionRow& ExportOptionRow(const std::string& key) {
  for (const TOptionRow& row : ExportOptionRows()) {
    // key is a std::string, so this compares the characters and not the pointers.
    if (key == row.key) return row;
  }
  throw std::logic_error("no export option '" + key + "'");
}

std::string NegatedFlag(const TOptionRow& row) {
  // Cuts off the leading "--", so "--split" becomes "split" and then "--no-split". The row must
  // have a flag that starts with those two dashes.
  return "--no-" + std::string(row.flag).substr(2);
}

std::string OptionText(const TOptionRow& row, int32_t value) {
  // at() raises std::out_of_range for a value without a word; a negative value becomes a huge
  // index and ends the same way.
  if (row.kind == TOptionKind::Choice) return row.words.at(size_t(value));
  // Only a row with an automatic word reads 0 this way: a frameSize of 0 gives "auto", a padding
  // of 0 gives "0".
  if (value == 0 && row.automatic) return row.automatic;
  return IntToText(value);
}

std::optional<int32_t> ParseOptionText(const TOptionRow& row, const std::string& text) {
  if (row.kind == TOptionKind::Choice) {
    for (size_t index = 0; index < row.words.size(); ++index) {
      // The match is exact, capitals included, and the index found is the enum's value: "packed"
      // gives 1 for layout.
      if (text == row.words[index]) return int32_t(index);
    }
    // Ends here for a Choice, so a number such as "1" is not taken as an index.
    return std::nullopt;
  }
  // Tested before the number, because the word stands for 0, which lies below frameSize's range.
  // The digit "0" has no such exception and is held to the range like other numbers.
  if (row.automatic && text == row.automatic) return 0;
  return ParseWholeNumber(text, row.lowest, row.highest);
}

// Tests the stored fields rather than any text, so it covers options however they were set. It
// stops at the first row out of range, and the message names that one alone.
void CheckExportOptions(const TExportOptions& options) {
  for (const TOptionRow& row : ExportOptionRows()) {
    // Switch and Choice rows leave lowest and highest at 0, so without this a switch that is on
    // would be refused. They also have no what or unit for the message.
    if (row.kind != TOptionKind::Number) continue;
    const int32_t value = row.field.get(options);
    // The automatic 0 has to pass before the range test, which would refuse it for frameSize.
    if (value == 0 && row.automatic) continue;
    // Both ends are allowed: a padding of 64 passes, and 65 raises "The padding must be 0 to 64
    // pixels, not 65".
    if (value < row.lowest || value > row.highest) {
      // Builds strings from what and unit, so a Number row must set both; a null pointer is not
      // allowed here.
      throw EMessage("The " + std::string(row.what) + " must be " + IntToText(row.lowest) + " to " +
                     IntToText(row.highest) + " " + row.unit + ", not " + IntToText(value));
    }
  }
}
