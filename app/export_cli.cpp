/*
 * Turns the tool's argument list into files and an exit status. CLI11 fills a TExportArgs and its
 * validators refuse bad values; ParseChoices then splits the part choices, ModeOf picks the kind
 * of run, and Run either makes a plain sheet itself or hands over to a character mode. Wrong usage
 * ends with status 2, whether found while parsing or once the set is loaded, and other standard
 * exceptions in the run end with 1. Loading fills program-wide state, so the image set and a
 * Character must be in place before ApplyAppearance.
 */
#include "app/export_cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "app/export_args.h"
#include "app/export_batch.h"
#include "commands/character.h"
#include "model/character_file.h"

#include "model/anim_file.h"
#include "model/controls.h"
#include "model/errors.h"
#include "model/imageset.h"
#include "model/state.h"
#include "render/export.h"

namespace {
// A whole decimal number within lowest..highest, or nothing.
std::optional<int32_t> ParseNumber(const std::string& text, int32_t lowest, int32_t highest) {
  // Ten digits are enough for 2147483647 and far too few to overflow the 64-bit value, so the
  // range check below sees the true number. Longer text is refused even if it only has leading
  // zeros.
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < lowest || value > highest) return std::nullopt;
  return int32_t(value);
}

// Accepts plain decimal numbers within lowest..highest only: no sign, spaces, hex or exponent,
// which the library's own conversion would let through.
CLI::Validator WholeNumber(int32_t lowest, int32_t highest) {
  // The validator runs long after this call returns, so the lambda below captures the range text
  // and both limits by copy.
  const std::string range = std::to_string(lowest) + " to " + std::to_string(highest);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        // An empty string is how a CLI11 validator says that the value is accepted; other text
        // becomes the error message.
        if (ParseNumber(text, lowest, highest)) return "";
        return "must be a whole number from " + range + ", not '" + text + "'";
      },
      "", "WholeNumber");
}

// Splits "PART=VALUE" at its last '=' (part names may hold '=').
std::pair<std::string, std::string> SplitAssignment(const std::string& option,
                                                    const std::string& text) {
  // "a=b=3" gives the part "a=b" and the value "3".
  size_t cut = text.rfind('=');
  if (cut == std::string::npos) throw EUsage{option + " expects PART=VALUE, not '" + text + "'"};
  return {text.substr(0, cut), text.substr(cut + 1)};
}

// The app keeps references to args and background and writes through them during parse, so both
// must outlive it.
void DescribeOptions(CLI::App& app, TExportArgs& args, std::string& background) {
  // An option given twice takes its last value, as the usual command-line tools do.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.description(
      "Writes every ANIMATION (file names inside DIR/animations, one sheet row each, in the\n"
      "order given; default: default) as one PNG sprite sheet, posed with the image set NAME\n"
      "(a folder inside DIR/imagesets; default: default), and beside it the atlas FILE.json\n"
      "(FILE without .png) that game engines load with it.");
  // TakeAll replaces the TakeLast default set above, which would keep only the last animation;
  // --cell and --tint need the same.
  app.add_option("ANIMATION", args.animations, "animations to export, one row each")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--root", args.root, "folder holding imagesets/ and animations/ (default: .)")
      ->option_text("DIR");
  app.add_option("--imageset", args.imageset, "image set to draw with (default: default)")
      ->option_text("NAME");
  app.add_option("--zoom", args.zoom, "magnification 1..255: cells of SetSize x N (default: 1)")
      ->option_text("N")
      ->check(WholeNumber(1, 255));
  app.add_option("--cell", args.cellTexts, "show cell INDEX of PART's strip (default: cell 0)")
      ->option_text("PART=INDEX ...")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--tint", args.tintTexts, "tint PART, each channel 0..255 (default: 255,255,255)")
      ->option_text("PART=R,G,B ...")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // The check does the real work: ParseBackground stores its result in args.options, and
  // background merely receives the text. Its EMessage is turned into a returned string, the form
  // in which a validator reports an error.
  app.add_option("--background", background,
                 "behind the character: magenta, transparent or R,G,B (default: magenta)")
      ->option_text("COLOUR")
      ->check(CLI::Validator(
          [&args](std::string& text) -> std::string {
            try {
              ParseBackground(text, args.options);
            } catch (const EMessage& e) {
              return e.what();
            }
            return "";
          },
          "", "Background"));
  app.add_option("--padding", args.options.padding,
                 "transparent pixels around and between cells, 0..64 (default: 0)")
      ->option_text("N")
      ->check(WholeNumber(0, kMaxPadding));
  app.add_option("--frame-ms", args.options.frameMs,
                 "duration of every frame in the atlas, 1..60000 ms (default: 100)")
      ->option_text("N")
      ->check(WholeNumber(kMinFrameMs, kMaxFrameMs));
  // With the override disabled, "--split=false" is refused. A flag that was given therefore means
  // "on", which lets the character modes test only whether it was present.
  app.add_flag("--split", args.options.split,
               "one FILE-ANIMATION.png and atlas per animation instead of one sheet")
      ->disable_flag_override();
  app.add_flag(
         "--no-atlas", [&args](int64_t) { args.options.atlas = false; }, "write no atlas")
      ->disable_flag_override();
  app.add_option("-o,--output", args.output, "the PNG file to write")->option_text("FILE");
  app.add_option("--character", args.character,
                 "the look, image set, zoom, animations and export options of a .character "
                 "file; the options given here override the file's")
      ->option_text("FILE");
  app.add_option("--output-dir", args.outputDir,
                 "a batch: one sheet per character file given (in place of ANIMATION), "
                 "named after it, in DIR")
      ->option_text("DIR");
  app.add_option("--random", args.random,
                 "with --output-dir: N looks with a random cell for every part, each written "
                 "as a sheet and as the .character file that reproduces it")
      ->option_text("N")
      ->check(WholeNumber(1, 100000));
  // The seed stays text so that an empty string can mean "not given" while 0 remains a usable
  // seed. It is converted later, when the random looks are made.
  app.add_option("--seed", args.seed, "the random looks' seed, 0..2^64-1 (default: a fresh one)")
      ->option_text("S")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            uint64_t value = 0;
            // from_chars takes no plus or minus sign for an unsigned value and reports overflow.
            // Comparing end with the end of the text refuses leftovers, as in "12x".
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size())
              return "must be a whole number from 0 to 18446744073709551615, not '" + text + "'";
            return "";
          },
          "", "Seed"));
  app.add_option("--jobs", args.jobs,
                 "exports running at once in a batch, each in its own process "
                 "(default: the number of processors)")
      ->option_text("N")
      ->check(WholeNumber(1, 1024));
  app.footer(
      "Animations of the same name are named NAME 2, NAME 3, ... in the atlas.\n"
      "Exit status: 0 when the files are written, 1 when loading or writing fails (in a batch:\n"
      "when any character fails; the others are still written), 2 for wrong arguments.");
}

// Reads the --cell and --tint texts; whether the parts exist is checked once the set is loaded.
void ParseChoices(TExportArgs& args) {
  for (const std::string& text : args.cellTexts) {
    auto [part, value] = SplitAssignment("--cell", text);
    // Only the sign and form are settled here; ApplyAppearance compares the number with the length
    // of the strip.
    auto index = ParseNumber(value, 0, INT32_MAX);
    if (!index)
      throw EUsage{"--cell expects a cell number for '" + part + "', not '" + value + "'"};
    args.cells.push_back({part, *index});
  }
  for (const std::string& text : args.tintTexts) {
    auto [part, value] = SplitAssignment("--tint", text);
    std::optional<int32_t> channels[3];
    size_t start = 0;
    // For "10,20,30" the commas at 2 and 5 end the first two channels and the third takes the
    // rest. "1,2" stops at the missing second comma and leaves channels unset, while "1,2,3,4"
    // leaves "3,4" for the third, which ParseNumber refuses.
    for (int c = 0; c < 3; ++c) {
      size_t end = c < 2 ? value.find(',', start) : value.size();
      if (end == std::string::npos) break;
      channels[c] = ParseNumber(value.substr(start, end - start), 0, 255);
      start = end + 1;
    }
    if (!channels[0] || !channels[1] || !channels[2]) {
      throw EUsage{"--tint expects R,G,B from 0 to 255 for '" + part + "', not '" + value + "'"};
    }
    args.tints.push_back({part, *channels[0], *channels[1], *channels[2]});
  }
}

// Makes the plain sheet in the program-wide state: the image set first, then a new character with
// the choices applied, then the animations in the order given, since that list is what WriteSheet
// receives.
TExportResult Export(const TExportArgs& args) {
  LoadImageSetFolder(args.root + "/imagesets/" + args.imageset, args.imageset, SetSize, PartImages,
                     PartCellCounts);
  Character = std::make_shared<TCharacter>();
  ApplyAppearance(args);
  AnimList.items.clear();
  for (const std::string& name : args.animations) {
    auto anim = LoadAnimFile(args.root + "/animations/" + name, name);
    AnimList.items.push_back({anim->name, anim});
  }
  // front() needs at least one animation; Run adds "default" when none was named.
  CurrentAnim = AnimList.items.front().anim;
  SetFrame(0);
  // The option's check limits zoom to 1..255, so the narrowing loses nothing.
  Zoom = uint8_t(args.zoom);
  return WriteSheet(AnimListAnims(), args.output, args.options,
                    [](int64_t, int64_t) { return true; });
}

int UsageError(std::ostream& err, const std::string& text) {
  err << "charmaker-export: " << text << "\nTry 'charmaker-export --help'.\n";
  return 2;
}
}  // namespace

// Applies the appearance choices as the editor's controls would, after checking them
// against the loaded set.
void ApplyAppearance(const TExportArgs& args) {
  // Each choice is checked just before it is stored, so a bad one throws with the earlier ones
  // already set in Character. When a part is named twice, the last choice stays.
  for (const TCellChoice& choice : args.cells) {
    if (!PartCellCounts.count(choice.part)) {
      throw EUsage{"--cell names '" + choice.part + "', which the image set does not have"};
    }
    int32_t count = IntAt(PartCellCounts, choice.part);
    // Cells count from 0: a strip of 4 accepts 0 to 3.
    if (choice.index >= count) {
      throw EUsage{"--cell " + choice.part + "=" + IntToText(choice.index) +
                   ": the strip has cells 0 to " + IntToText(count - 1)};
    }
    // Character holds its numbers as text, hence the conversion here and for the tint channels.
    Character->bodypart[choice.part] = IntToText(choice.index);
  }
  for (const TTintChoice& choice : args.tints) {
    if (!PartImages.count(choice.part)) {
      throw EUsage{"--tint names '" + choice.part + "', which the image set does not have"};
    }
    Character->bodypartr[choice.part] = IntToText(choice.r);
    Character->bodypartg[choice.part] = IntToText(choice.g);
    Character->bodypartb[choice.part] = IntToText(choice.b);
  }
}

void ReportWritten(const TExportResult& result, std::ostream& out) {
  for (const TWrittenSheet& sheet : result.sheets) {
    const int32_t rows = sheet.layout.rows;
    out << "Wrote " << sheet.png << " (" << sheet.layout.Width() << " x " << sheet.layout.Height()
        << " pixels, " << rows << (rows == 1 ? " animation)" : " animations)");
    // An empty atlas name leaves the line with the PNG alone.
    if (!sheet.atlas.empty()) out << " and " << sheet.atlas;
    out << "\n";
  }
}

namespace {
// Which kind of run the options ask for; raises EUsage for combinations that make no sense.
enum class TMode { Sheet, Character, Files, Random };
// Decides on --output-dir first: without it the run makes output from one look, with it a batch.
// It needs the app after parsing, as it reads how often --random was given.
TMode ModeOf(const TExportArgs& args, const CLI::App& app) {
  bool random = app.get_option("--random")->count() > 0;
  if (args.outputDir.empty()) {
    // The check on --jobs refuses 0, so a value other than 0 means that the option was given.
    if (random || !args.seed.empty() || args.jobs) {
      throw EUsage{"--random, --seed and --jobs belong to a batch: give --output-dir DIR"};
    }
    if (args.output.empty()) throw EUsage{"--output is required"};
    return args.character.empty() ? TMode::Sheet : TMode::Character;
  }
  if (!args.output.empty()) throw EUsage{"--output and --output-dir cannot be used together"};
  // Comes before the test of --character below, because a random batch may take a character file
  // as its base.
  if (random) return TMode::Random;
  if (!args.seed.empty()) throw EUsage{"--seed belongs to --random"};
  if (!args.character.empty()) {
    throw EUsage{"with --output-dir, give the character files after the options"};
  }
  return TMode::Files;
}

int Run(TMode mode, TExportArgs& args, const CLI::App& app, const TExportHost& host,
        std::ostream& out, std::ostream& err) {
  switch (mode) {
    case TMode::Character:
      return ExportCharacterFile(args, app, out, err);
    case TMode::Files:
      return ExportCharacterFiles(args, app, host, out, err);
    case TMode::Random:
      return ExportRandomLooks(args, app, host, out, err);
    case TMode::Sheet:
      break;
  }
  // The default is filled in only for this mode. The others rely on an empty list to tell that no
  // names were given: a batch of files refuses it, and a single character keeps the animations of
  // its file.
  if (args.animations.empty()) args.animations.push_back("default");
  ReportWritten(Export(args), out);
  return 0;
}
}  // namespace

int RunExportCli(const std::vector<std::string>& argList, std::ostream& out, std::ostream& err,
                 const TExportHost& host) {
  TExportArgs args;
  std::string background;
  CLI::App app;
  app.name("charmaker-export");
  DescribeOptions(app, args, background);
  TMode mode = TMode::Sheet;
  // This first block only parses and checks, so a mistake found here ends the run before anything
  // is loaded or written.
  try {
    std::vector<std::string> reversed(argList.rbegin(), argList.rend());  // as CLI11 takes them
    app.parse(reversed);
    ParseChoices(args);
    mode = ModeOf(args, app);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return UsageError(err, e.what());
  } catch (const EUsage& e) {
    return UsageError(err, e.text);
  }
  try {
    // ApplyAppearance and the batch modes can still raise EUsage here, for instance for a part
    // that the loaded set lacks. EUsage does not derive from std::exception, so it needs a handler
    // of its own.
    return Run(mode, args, app, host, out, err);
  } catch (const EUsage& e) {
    return UsageError(err, e.text);
  } catch (const std::exception& e) {
    err << "charmaker-export: " << e.what() << "\n";
    return 1;
  }
}
