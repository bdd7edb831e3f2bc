// charmaker-export's command line: CLI11 parses it into TExportArgs, and the options given
// pick one of the four modes (cli/export_modes.cpp).
#include "cli/export_cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>

#include "cli/cli_numbers.h"
#include "cli/export_args.h"
#include "errors/errors.h"
#include "model/text.h"

namespace {
// A number option whose value lands in target once checked.
CLI::Option* AddNumber(CLI::App& app, const std::string& name, std::optional<int32_t>& target,
                       int32_t lowest, int32_t highest, const std::string& help) {
  // CLI11 runs the check before the callback, so the range that counts is lowest to highest and
  // the callback can parse with a wider one. The callback keeps a reference to target, which must
  // outlive the parse.
  return app
      .add_option_function<std::string>(
          name,
          [&target](const std::string& text) { target = ParseWholeNumber(text, 0, INT32_MAX); },
          help)
      ->option_text("N")
      ->check(WholeNumber(lowest, highest));
}

// target stays empty when the option is not given, which lets later code tell a default from a
// value the user typed. The option is returned so that callers can chain a value name or a check.
CLI::Option* AddText(CLI::App& app, const std::string& name, std::optional<std::string>& target,
                     const std::string& help) {
  return app.add_option_function<std::string>(
      name, [&target](const std::string& text) { target = text; }, help);
}

// The option of row, filling args.options and args.given. A switch also takes its negation
// ("--godot,!--no-godot"); given twice, an option keeps the last, so that a character file's own
// value stands only where the command line says nothing.
void AddTableOption(CLI::App& app, const TOptionRow& row, TExportArgs& args) {
  // Copied into the callbacks below, but it holds args and row by reference: both must still exist
  // when the command line is parsed, long after this function has returned.
  auto take = [&args, &row](int32_t value) {
    row.field.set(args.options, value);
    // Recorded even when the value equals the default, since an option typed by the user has to
    // win over a character file's value either way.
    args.given.insert(row.key);
  };
  if (row.kind == TOptionKind::Switch) {
    // CLI11 counts the plain flag as 1 and the one marked with ! as -1, so count > 0 gives 1 for
    // --godot and 0 for --no-godot. Without the override, --godot=false is refused.
    app.add_flag_function(
           std::string(row.flag) + ",!" + NegatedFlag(row),
           [take](int64_t count) { take(count > 0); }, row.help)
        ->disable_flag_override()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    return;
  }
  // The callback calls value() without testing it, so it relies on the check attached below having
  // refused any text that ParseOptionText cannot read. A new kind of option needs such a check
  // too.
  CLI::Option* option =
      app.add_option_function<std::string>(
             row.flag,
             [take, &row](const std::string& text) { take(ParseOptionText(row, text).value()); },
             row.help)
          ->option_text(row.valueName);
  if (row.kind == TOptionKind::Choice) {
    option->check(CLI::IsMember(std::vector<std::string>(row.words.begin(), row.words.end())));
  } else if (row.automatic) {
    option->check(CLI::Validator(
        [&row](std::string& text) -> std::string {
          // A CLI11 validator accepts by returning an empty string and refuses by returning the
          // message to show.
          if (ParseOptionText(row, text)) return "";
          return "must be " + std::string(row.automatic) + " or a whole number from " +
                 IntToText(row.lowest) + " to " + IntToText(row.highest) + ", not '" + text + "'";
        },
        "", "Automatic"));
  } else {
    option->check(WholeNumber(row.lowest, row.highest));
  }
}

// Splits "PART=VALUE" at its last '=' (part names may hold '=').
std::pair<std::string, std::string> SplitAssignment(const std::string& option,
                                                    const std::string& text) {
  size_t cut = text.rfind('=');
  if (cut == std::string::npos) throw EUsage{option + " expects PART=VALUE, not '" + text + "'"};
  // Either half may be empty: "hat=" gives "hat" and "", while "a=b=3" gives "a=b" and "3".
  return {text.substr(0, cut), text.substr(cut + 1)};
}

TCellChoice ParseCell(const std::string& text) {
  auto [part, value] = SplitAssignment("--cell", text);
  // Just the form of the number is checked here. How many cells the strip has is known once the
  // image set is loaded, and ApplyChoices compares the index with it then.
  auto index = ParseWholeNumber(value, 0, INT32_MAX);
  if (!index) throw EUsage{"--cell expects a cell number for '" + part + "', not '" + value + "'"};
  return {part, *index};
}

// Cuts the value at its first two commas and hands the rest to the third channel: for "12,34,56"
// the pieces start at 0, 3 and 6. With "12,34" the search for a second comma fails, the loop ends
// and the channels still empty raise EUsage.
TTintChoice ParseTint(const std::string& text) {
  auto [part, value] = SplitAssignment("--tint", text);
  std::optional<int32_t> channels[3];
  size_t start = 0;
  for (int c = 0; c < 3; ++c) {
    size_t end = c < 2 ? value.find(',', start) : value.size();
    if (end == std::string::npos) break;
    channels[c] = ParseWholeNumber(value.substr(start, end - start), 0, 255);
    start = end + 1;
  }
  if (!channels[0] || !channels[1] || !channels[2]) {
    throw EUsage{"--tint expects R,G,B from 0 to 255 for '" + part + "', not '" + value + "'"};
  }
  return {part, *channels[0], *channels[1], *channels[2]};
}

// Binds every option to args or to the two text lists, which are filled during the parse and so
// must outlive it. The default policy has to be set before the options are added, because each
// takes it over when it is created. Cells and tints are collected as plain text and split after
// the parse.
void DescribeOptions(CLI::App& app, TExportArgs& args, std::vector<std::string>& cellTexts,
                     std::vector<std::string>& tintTexts) {
  // An option given twice takes its last value, as the usual command-line tools do.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.description(
      "Writes every ANIMATION (file names inside DIR/animations, one sheet row each, in the\n"
      "order given; default: default) as one PNG sprite sheet, posed with the image set NAME\n"
      "(a folder inside DIR/imagesets; default: default), and beside it the atlas FILE.json\n"
      "(FILE without .png) that game engines load with it. With --output FILE.tscn, writes the\n"
      "character as a Godot 4 scene instead: the rig, every strip and every animation.");
  // TakeAll replaces the default set above, which would keep just the last name. In a batch
  // without --random the same list holds the character files.
  app.add_option("ANIMATION", args.positionals, "animations to export, one row each")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  AddText(app, "--root", args.root, "folder holding imagesets/ and animations/ (default: .)")
      ->option_text("DIR");
  AddText(app, "--imageset", args.imageset, "image set to draw with (default: default)")
      ->option_text("NAME");
  AddNumber(app, "--zoom", args.zoom, 1, 255,
            "magnification 1..255: cells of the set's cell size x N (default: 1)");
  // Each occurrence takes exactly one value, so animations may follow the option.
  app.add_option("--cell", cellTexts, "show cell INDEX of PART's strip (default: cell 0)")
      ->option_text("PART=INDEX")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // All occurrences are kept in the order given. When two name the same part, ApplyChoices applies
  // both in turn and the later one stands.
  app.add_option("--tint", tintTexts, "tint PART, each channel 0..255 (default: 255,255,255)")
      ->option_text("PART=R,G,B")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  AddText(app, "--background", args.background,
          "behind the character: magenta, transparent or R,G,B (default: magenta)")
      ->option_text("COLOUR")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // Parsed into options that are thrown away, to learn whether the text is valid;
            // WithGivenOptions parses it again into the real ones.
            TExportOptions options;
            try {
              ParseBackground(text, options);
            } catch (const EMessage& e) {
              return e.what();
            }
            return "";
          },
          "", "Background"));
  for (const TOptionRow& row : ExportOptionRows()) AddTableOption(app, row, args);
  app.add_option("-o,--output", args.output,
                 "the PNG file to write, or FILE.tscn: the character as a Godot 4 scene, with the "
                 "strips it uses in the folder FILE beside it")
      ->option_text("FILE");
  app.add_option("--character", args.character,
                 "the look, image set, zoom, animations and export options of a .character "
                 "file; the options given here override the file's")
      ->option_text("FILE");
  app.add_option("--output-dir", args.outputDir,
                 "a batch: one sheet per character file given (in place of ANIMATION), "
                 "named after it, in DIR")
      ->option_text("DIR");
  AddNumber(app, "--random", args.random, 1, 100000,
            "with --output-dir: N random looks, following the image set's looks.json where it "
            "has one, each written as a sheet and as the .character file that reproduces it");
  app.add_option("--contact-sheet", args.contactSheet,
                 "with --random: also one PNG of the N looks side by side, 10 to a row, each the "
                 "first frame of the first animation")
      ->option_text("FILE");
  // Not made with AddNumber, whose target is an int32_t, because a seed may use all 64 bits.
  app.add_option_function<std::string>(
         "--seed",
         [&args](const std::string& text) {
           uint64_t value = 0;
           // The result needs no test here: the check below has already run the same conversion
           // and refused what fails.
           std::from_chars(text.data(), text.data() + text.size(), value);
           args.seed = value;
         },
         "the random looks' seed, 0..2^64-1 (default: a fresh one)")
      ->option_text("S")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            uint64_t value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Each test catches something else: an out-of-range number such as
            // 18446744073709551616 sets error, as does a leading minus sign, and "12x" leaves end
            // at the x.
            if (text.empty() || error != std::errc() || end != text.data() + text.size())
              return "must be a whole number from 0 to 18446744073709551615, not '" + text + "'";
            return "";
          },
          "", "Seed"));
  // Left unset, the number is chosen by Parallel, which takes at least 1.
  AddNumber(app, "--jobs", args.jobs, 1, 1024,
            "exports running at once in a batch, each on a thread of its own (default: the "
            "number of processors)");
  app.footer(
      "Animations of the same name are named NAME 2, NAME 3, ... in the atlas.\n"
      "Exit status: 0 when the files are written, 1 when loading or writing fails (in a batch:\n"
      "when any character fails; the others are still written), 2 for wrong arguments.");
}

// A scene holds the strips and the motion, not drawn sheets: the options that shape sheets
// would be silently ignored.
void CheckSceneOptions(const TExportArgs& args) {
  // Sees the command line alone, since no character file has been read yet; sheet options stored
  // in such a file are therefore not refused. When several are given, the message names the first
  // one collected.
  std::vector<std::string> sheetOnly;
  if (args.background) sheetOnly.push_back("--background");
  for (const TOptionRow& row : ExportOptionRows()) {
    if (row.sheetOnly && Given(args, row.key)) sheetOnly.push_back(row.flag);
  }
  if (!sheetOnly.empty()) {
    throw EUsage{sheetOnly.front() +
                 " shapes sprite sheets and does not apply to a Godot scene (--output "
                 "FILE.tscn)"};
  }
}

// Which kind of run the options ask for; raises EUsage for combinations that make no sense.
TExportMode ModeOf(const TExportArgs& args) {
  if (args.outputDir.empty()) {
    // Tested before the missing --output, so that --random 5 alone is answered with the advice to
    // give --output-dir.
    if (args.random || args.seed || args.jobs || !args.contactSheet.empty()) {
      throw EUsage{
          "--random, --seed, --contact-sheet and --jobs belong to a batch: give --output-dir DIR"};
    }
    if (args.output.empty()) throw EUsage{"--output is required"};
    // Engines and the atlas expect PNG data where the name says so.
    const std::string& o = args.output;
    // extension must be passed in lower case, because only the letters of the output name are
    // folded: "Walk.PNG" matches ".png".
    const auto endsWith = [&o](const std::string& extension) {
      const size_t n = extension.size();
      // Something other than a slash must stand before the extension, so ".png" and "out/.png" are
      // refused as having no name of their own. The size test comes first and keeps the index in
      // range.
      return o.size() > n && o[o.size() - n - 1] != '/' &&
             std::equal(o.end() - long(n), o.end(), extension.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
             });
    };
    if (endsWith(".tscn")) {
      CheckSceneOptions(args);
    } else if (!endsWith(".png")) {
      throw EUsage{"--output must name a .png or .tscn file, not '" + o + "'"};
    }
    return args.character.empty() ? TExportMode::Sheet : TExportMode::Character;
  }
  if (!args.output.empty()) throw EUsage{"--output and --output-dir cannot be used together"};
  // Returns before the tests below, which concern batches of files: with --random, a --character
  // serves as the base look and the positionals are animations.
  if (args.random) return TExportMode::Random;
  if (args.seed) throw EUsage{"--seed belongs to --random"};
  if (!args.contactSheet.empty()) throw EUsage{"--contact-sheet belongs to --random"};
  if (!args.character.empty()) {
    throw EUsage{"with --output-dir, give the character files after the options"};
  }
  if (args.positionals.empty()) {
    throw EUsage{"--output-dir needs the character files to export, or --random N"};
  }
  return TExportMode::Files;
}

// Answers the exit status for wrong arguments, so callers can return its result directly.
int UsageError(std::ostream& err, const std::string& text) {
  err << "charmaker-export: " << text << "\nTry 'charmaker-export --help'.\n";
  return 2;
}
}  // namespace

int RunExportCli(const std::vector<std::string>& argList, std::ostream& out, std::ostream& err,
                 const TExportHost& host) {
  // args and both lists are declared before app because its callbacks refer to them.
  TExportArgs args;
  std::vector<std::string> cellTexts, tintTexts;
  CLI::App app;
  app.name("charmaker-export");
  DescribeOptions(app, args, cellTexts, tintTexts);
  TExportMode mode = TExportMode::Sheet;
  try {
    // CLI11 takes arguments from the back of the vector, so "--zoom 2" has to arrive as "2",
    // "--zoom" for the option to be read before its value.
    std::vector<std::string> reversed(argList.rbegin(), argList.rend());  // as CLI11 takes them
    app.parse(reversed);
    for (const std::string& text : cellTexts) args.cells.push_back(ParseCell(text));
    for (const std::string& text : tintTexts) args.tints.push_back(ParseTint(text));
    mode = ModeOf(args);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a ParseError, so its handler must stay ahead of the general one, or
    // --help would end with status 2.
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return UsageError(err, e.what());
  } catch (const EUsage& e) {
    return UsageError(err, e.text);
  }
  try {
    return RunExportMode(mode, args, host, out, err);
  } catch (const EUsage& e) {
    // Some wrong arguments show up during the run, such as a --cell naming a part the loaded set
    // does not have. They get the same status 2 and hint as those found while parsing.
    return UsageError(err, e.text);
  } catch (const std::exception& e) {
    err << "charmaker-export: " << e.what() << "\n";
    return 1;
  }
}
