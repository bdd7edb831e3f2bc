// charmaker-export's character modes: one character file, a batch of files, random looks.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "app/export_args.h"
#include "app/export_batch.h"
#include "commands/character.h"
#include "model/controls.h"
#include "model/errors.h"
#include "model/imageset.h"
#include "model/state.h"
#include "platform/files.h"
#include "render/export.h"

namespace {
bool Given(const CLI::App& app, const char* name) {
  return app.get_option(name)->count() > 0;
}

// The character the options alone describe: an image set and animations inside --root.
TCharacterFile CommandLineCharacter(const TExportArgs& args) {
  TCharacterFile character;
  character.imageset = args.root + "/imagesets/" + args.imageset;
  for (const std::string& name : args.animations) {
    character.animations.push_back(args.root + "/animations/" + name);
  }
  if (character.animations.empty())
    character.animations.push_back(args.root + "/animations/default");
  character.zoom = args.zoom;
  character.options = args.options;
  return character;
}

// The file's character with every option given on the command line in its place.
TCharacterFile Overridden(TCharacterFile character, const TExportArgs& args, const CLI::App& app) {
  // Built from the options in full, defaults included, so a field may be copied from it only after
  // testing that its option was really given.
  TCharacterFile given = CommandLineCharacter(args);
  if (Given(app, "--imageset")) character.imageset = given.imageset;
  // Animations are positional, and an empty list already means that none were given.
  if (!args.animations.empty()) character.animations = given.animations;
  if (Given(app, "--zoom")) character.zoom = args.zoom;
  TExportOptions& options = character.options;
  // The kind of background and its colour come from one option and so move together.
  if (Given(app, "--background")) {
    options.background = args.options.background;
    options.red = args.options.red, options.green = args.options.green;
    options.blue = args.options.blue;
  }
  if (Given(app, "--padding")) options.padding = args.options.padding;
  if (Given(app, "--frame-ms")) options.frameMs = args.options.frameMs;
  // The flags work in one direction: the command line can turn splitting on or the atlas off, but
  // cannot undo either setting of the file.
  if (Given(app, "--split")) options.split = true;
  if (Given(app, "--no-atlas")) options.atlas = false;
  return character;
}

// The options a batch passes on to every job, as they were given.
std::vector<std::string> Forwarded(const CLI::App& app) {
  // Options that shape the batch itself, such as --jobs and --seed, are left out, because ModeOf
  // refuses them in a process that has no --output-dir.
  std::vector<std::string> args;
  for (const char* name : {"--root", "--imageset", "--zoom", "--background", "--padding",
                           "--frame-ms", "--cell", "--tint"}) {
    const CLI::Option* option = app.get_option(name);
    bool many = std::string(name) == "--cell" || std::string(name) == "--tint";
    std::vector<std::string> values = option->results();
    // Follows the parser's rule that the last value wins: "--zoom 2 --zoom 3" passes on only 3.
    // Cells and tints keep every value, in order.
    if (!many && !values.empty()) values = {values.back()};
    for (const std::string& value : values) {
      args.push_back(name);
      args.push_back(value);
    }
  }
  for (const char* flag : {"--split", "--no-atlas"}) {
    if (Given(app, flag)) args.push_back(flag);
  }
  return args;
}

int Parallel(const TExportArgs& args) {
  if (args.jobs > 0) return args.jobs;
  // hardware_concurrency may answer 0 when the number is unknown; at least one job must run.
  return std::max(1, int(std::thread::hardware_concurrency()));
}

void MakeOutputDir(const std::string& folder) {
  std::error_code error;
  // The error code form does not throw for a file system failure. Success is judged by whether the
  // folder exists afterwards, so one that was already there is fine.
  std::filesystem::create_directories(folder, error);
  if (!IsDirectory(folder)) {
    throw EMessage("Could not make the folder '" + folder + "': " + error.message());
  }
}

// One job per character file: FILE.character -> DIR/FILE.png.
std::vector<TBatchJob> JobsFor(const std::vector<std::string>& files, const std::string& folder,
                               const std::vector<std::string>& forwarded) {
  std::vector<TBatchJob> jobs;
  std::set<std::string> outputs;
  for (const std::string& file : files) {
    // stem drops the folder and the last extension, so "a/knight.character" and
    // "b/knight.character" both become knight.png in the output folder. The set catches that
    // before any process starts.
    std::string png = folder + "/" + std::filesystem::path(file).stem().string() + ".png";
    if (!outputs.insert(png).second) {
      throw EUsage{"two character files would both be written to " + png};
    }
    TBatchJob job{file, {"--character", file, "--output", png}};
    job.args.insert(job.args.end(), forwarded.begin(), forwarded.end());
    jobs.push_back(job);
  }
  return jobs;
}

uint64_t Seed(const TExportArgs& args) {
  uint64_t seed = 0;
  if (!args.seed.empty()) {
    // The result needs no check, since the option's validator has already accepted the same text.
    std::from_chars(args.seed.data(), args.seed.data() + args.seed.size(), seed);
    return seed;
  }
  std::random_device fresh;
  // random_device gives an unsigned int, 32 bits on the usual platforms, so one draw fills the
  // upper half and another the lower.
  return (uint64_t(fresh()) << 32) ^ fresh();
}
}  // namespace

int ExportCharacterFile(const TExportArgs& args, const CLI::App& app, std::ostream& out,
                        std::ostream& err) {
  TCharacterFile character = Overridden(ReadCharacterFile(args.character), args, app);
  std::vector<std::string> dropped;
  // Loading comes before ApplyAppearance so that --cell and --tint replace what the file says
  // about a part.
  LoadCharacter(character, args.character, dropped);
  for (const std::string& part : dropped) {
    err << "charmaker-export: " << args.character << ": the image set has no part '" << part
        << "'; left out\n";
  }
  ApplyAppearance(args);
  // Uses the merged options in character; args.options would lose the file's own settings.
  ReportWritten(WriteSheet(AnimListAnims(), args.output, character.options,
                           [](int64_t, int64_t) { return true; }),
                out);
  return 0;
}

int ExportCharacterFiles(const TExportArgs& args, const CLI::App& app, const TExportHost& host,
                         std::ostream& out, std::ostream& err) {
  // In this mode the positional arguments are character files, although the field is called
  // animations.
  if (args.animations.empty()) {
    throw EUsage{"--output-dir needs the character files to export, or --random N"};
  }
  // The jobs are built before the folder is made, so a clash of names leaves no new folder behind.
  std::vector<TBatchJob> jobs = JobsFor(args.animations, args.outputDir, Forwarded(app));
  MakeOutputDir(args.outputDir);
  return RunBatch(jobs, Parallel(args), host, out, err);
}

int ExportRandomLooks(const TExportArgs& args, const CLI::App& app, const TExportHost& host,
                      std::ostream& out, std::ostream& err) {
  TCharacterFile base = args.character.empty()
                            ? CommandLineCharacter(args)
                            : Overridden(ReadCharacterFile(args.character), args, app);
  LoadImageSetFolder(base.imageset, LastPathComponent(base.imageset), SetSize, PartImages,
                     PartCellCounts);
  Character = std::make_shared<TCharacter>();
  ApplyAppearance(args);  // checks --cell and --tint against the set
  // Only parts named by --cell count as fixed; a tint alone does not hold a part's cell.
  std::vector<std::string> fixed;
  for (const TCellChoice& choice : args.cells) {
    base.parts[choice.part].cell = choice.index;
    fixed.push_back(choice.part);
  }
  for (const TTintChoice& choice : args.tints) {
    TCharacterPart& part = base.parts[choice.part];
    part.red = uint8_t(choice.r), part.green = uint8_t(choice.g), part.blue = uint8_t(choice.b);
  }
  uint64_t seed = Seed(args);
  // Printing the seed lets a run that drew a fresh one be repeated with --seed.
  out << "Seed " << seed << "\n";
  MakeOutputDir(args.outputDir);
  std::vector<std::string> files =
      WriteRandomCharacters(base, fixed, PartCellCounts, args.random, seed, args.outputDir);
  // Nothing is forwarded, because base has already taken in the command line's options.
  return RunBatch(JobsFor(files, args.outputDir, {}), Parallel(args), host, out, err);
}
