// What charmaker-export's command line asks for, and the four ways it runs: one sheet from
// the options, a character file, a batch of character files, random looks.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/export_options.h"

struct TExportHost;

// Wrong arguments: exit status 2 with this text.
struct EUsage {
  std::string text;
};

struct TCellChoice {
  std::string part;
  int32_t index;
};
struct TTintChoice {
  std::string part;
  int32_t r, g, b;
};

// The parsed command line. An option that was not given is empty, so that a
// character file's own values stand where the command line says nothing.
struct TExportArgs {
  std::optional<std::string> root;        // --root DIR; "." when not given
  std::optional<std::string> imageset;    // --imageset NAME; "default" when not given
  std::optional<int32_t> zoom;            // --zoom N, 1..255
  std::vector<TCellChoice> cells;         // --cell PART=INDEX, in the order given
  std::vector<TTintChoice> tints;         // --tint PART=R,G,B
  std::optional<std::string> background;  // --background, as given (already checked)
  std::optional<int32_t> padding;         // --padding N, pixels
  std::optional<int32_t> frameMs;         // --frame-ms N, milliseconds
  std::optional<bool> split;              // --split, --no-split
  std::optional<bool> atlas;              // --atlas, --no-atlas
  std::optional<int32_t> frameSize;       // --frame-size N, pixels; 0 for auto
  std::optional<TSheetKind> layout;       // --layout rows|packed
  std::optional<int32_t> maxSize;         // --max-size N, pixels
  std::optional<bool> godot;              // --godot, --no-godot
  std::optional<TPreviewKind> preview;    // --preview none|gif|webp
  std::optional<TPngSize> png;            // --png normal|small
  std::optional<bool> sceneSteps;         // --scene-steps, --no-scene-steps
  std::string output;                     // -o FILE; empty: not given
  std::string character;                  // --character FILE
  std::string outputDir;                  // --output-dir DIR: a batch
  std::vector<std::string> positionals;   // the animations, or in a batch the character files
  std::optional<int32_t> jobs;            // --jobs N
  std::optional<int32_t> random;          // --random N looks
  std::optional<uint64_t> seed;           // --seed S
  std::string contactSheet;               // --contact-sheet FILE.png; empty: not given
};

enum class TExportMode { Sheet, Character, Files, Random };

// Runs mode with args. Answers the exit status; raises EUsage for wrong arguments found once
// files are read (a part the set lacks), and the loaders' and writers' failures.
int RunExportMode(TExportMode mode, const TExportArgs& args, const TExportHost& host,
                  std::ostream& out, std::ostream& err);
