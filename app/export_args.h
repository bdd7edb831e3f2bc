// What charmaker-export's command line asks for, shared by its modes: one sheet, a character
// file, a batch of files, random looks.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model/export_options.h"

namespace CLI {
class App;
}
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

struct TExportArgs {
  std::string root = ".";
  std::string imageset = "default";
  int32_t zoom = 1;
  std::vector<std::string> cellTexts;  // PART=INDEX as given
  std::vector<std::string> tintTexts;  // PART=R,G,B as given
  std::vector<TCellChoice> cells;
  std::vector<TTintChoice> tints;
  std::string output;
  std::vector<std::string> animations;  // or, in a batch of files, the character files
  TExportOptions options;
  std::string character;  // --character FILE
  std::string outputDir;  // --output-dir DIR: a batch
  int32_t jobs = 0;       // 0: one per processor
  int32_t random = 0;     // --random N looks; 0: none
  std::string seed;       // --seed S as given; empty: a fresh one
};

// Applies the --cell and --tint choices to Character, after checking them against the loaded
// set. Raises EUsage.
void ApplyAppearance(const TExportArgs& args);

// --character FILE with -o: the file's character, the command line's options overriding it.
// Parts the set lacks are noted on err. Answers the exit status.
int ExportCharacterFile(const TExportArgs& args, const CLI::App& app, std::ostream& out,
                        std::ostream& err);
// --output-dir DIR FILE...: one process per file. Raises EUsage.
int ExportCharacterFiles(const TExportArgs& args, const CLI::App& app, const TExportHost& host,
                         std::ostream& out, std::ostream& err);
// --output-dir DIR --random N: writes N looks as character files, then exports them as a batch.
int ExportRandomLooks(const TExportArgs& args, const CLI::App& app, const TExportHost& host,
                      std::ostream& out, std::ostream& err);
// Prints the "Wrote ..." lines of an export.
struct TExportResult;
void ReportWritten(const TExportResult& result, std::ostream& out);
