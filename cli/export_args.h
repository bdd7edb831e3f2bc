// What charmaker-export's command line asks for, and the four ways it runs: one sheet from
// the options, a character file, a batch of character files, random looks.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "model/export_option_table.h"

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
  TExportOptions options;                 // the table's options given, in their fields
  std::set<std::string> given;            // the keys of those given (model/export_option_table.h)
  std::string output;                     // -o FILE; empty: not given
  std::string character;                  // --character FILE
  std::string outputDir;                  // --output-dir DIR: a batch
  std::vector<std::string> positionals;   // the animations, or in a batch the character files
  std::optional<int32_t> jobs;            // --jobs N
  std::optional<int32_t> random;          // --random N looks
  std::optional<uint64_t> seed;           // --seed S
  std::string contactSheet;               // --contact-sheet FILE.png; empty: not given
};

// Whether the option of key (a row of model/export_option_table.h) was given.
inline bool Given(const TExportArgs& args, const std::string& key) {
  return args.given.count(ExportOptionRow(key).key) > 0;
}

enum class TExportMode { Sheet, Character, Files, Random };

// Runs mode with args. Answers the exit status; raises EUsage for wrong arguments found once
// files are read (a part the set lacks), and the loaders' and writers' failures.
int RunExportMode(TExportMode mode, const TExportArgs& args, const TExportHost& host,
                  std::ostream& out, std::ostream& err);
