// charmaker-export's four modes: one sheet from the options, one character file, a batch of
// character files, random looks. Each builds a document of its own and exports it.
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "cli/export_args.h"
#include "cli/export_batch.h"
#include "errors/errors.h"
#include "model/anim_file.h"
#include "model/character_load.h"
#include "model/imageset.h"
#include "model/look.h"
#include "model/text.h"
#include "os/files.h"
#include "render/contact_sheet.h"
#include "render/export.h"
#include "render/export_scene.h"

namespace {
std::string Root(const TExportArgs& args) {
  return args.root.value_or(".");
}

// The export options with every option given on the command line in place.
TExportOptions WithGivenOptions(TExportOptions options, const TExportArgs& args) {
  if (args.background) ParseBackground(*args.background, options);
  for (const TOptionRow& row : ExportOptionRows()) {
    if (Given(args, row.key)) row.field.set(options, row.field.get(args.options));
  }
  return options;
}

// The file's character with every option given on the command line in its place.
TCharacterFile Overridden(TCharacterFile character, const TExportArgs& args) {
  if (args.imageset) character.imageset = Root(args) + "/imagesets/" + *args.imageset;
  if (!args.positionals.empty()) {
    character.animations.clear();
    for (const std::string& name : args.positionals) {
      character.animations.push_back(Root(args) + "/animations/" + name);
    }
  }
  if (args.zoom) character.zoom = *args.zoom;
  // A zoom given here is what the user asks the frames to be: the file's frame size would
  // otherwise win over it.
  if (args.zoom && !Given(args, "frameSize")) character.options.frameSize = 0;
  character.options = WithGivenOptions(character.options, args);
  return character;
}

// The character the options alone describe: an image set and animations inside --root.
TCharacterFile CommandLineCharacter(const TExportArgs& args) {
  TCharacterFile character;
  character.imageset = Root(args) + "/imagesets/default";
  character.animations.push_back(Root(args) + "/animations/default");
  return Overridden(character, args);
}

// Applies the --cell and --tint choices to doc's look, as the editor's controls would, after
// checking them against its set.
void ApplyChoices(const TExportArgs& args, TDocument& doc) {
  for (const TCellChoice& choice : args.cells) {
    if (!doc.imageset.strips.count(choice.part)) {
      throw EUsage{"--cell names '" + choice.part + "', which the image set does not have"};
    }
    int32_t count = CellCount(doc.imageset, choice.part);
    if (choice.index >= count) {
      throw EUsage{"--cell " + choice.part + "=" + IntToText(choice.index) +
                   ": the strip has cells 0 to " + IntToText(count - 1)};
    }
    doc.look[choice.part].cell = choice.index;
  }
  for (const TTintChoice& choice : args.tints) {
    if (!doc.imageset.strips.count(choice.part)) {
      throw EUsage{"--tint names '" + choice.part + "', which the image set does not have"};
    }
    TPartLook& part = doc.look[choice.part];
    part.red = uint8_t(choice.r), part.green = uint8_t(choice.g), part.blue = uint8_t(choice.b);
  }
}

// The document of the options alone. Messages name the set and animations as given, not a
// character file.
TDocument CommandLineDocument(const TExportArgs& args) {
  TDocument doc;
  const std::string name = args.imageset.value_or("default");
  doc.imageset = LoadImageSetFolder(Root(args) + "/imagesets/" + name, name);
  doc.look = DefaultLook(doc.imageset);
  std::vector<std::string> names = args.positionals;
  if (names.empty()) names.push_back("default");
  for (const std::string& anim : names) {
    doc.animations.push_back(LoadAnimFile(Root(args) + "/animations/" + anim, anim));
  }
  doc.zoom = args.zoom.value_or(1);
  doc.options = WithGivenOptions({}, args);
  return doc;
}

// Says what result wrote; answers those files, in the order written.
std::vector<std::string> ReportWritten(const TExportResult& result, std::ostream& out,
                                       std::ostream& err) {
  std::vector<std::string> written;
  for (const TWrittenSheet& sheet : result.sheets) {
    const int32_t count = sheet.animations;
    out << "Wrote " << sheet.png << " (" << sheet.width << " x " << sheet.height << " pixels, "
        << count << (count == 1 ? " animation)" : " animations)");
    std::vector<std::string> beside;
    for (const std::string* file : {&sheet.atlas, &sheet.godot}) {
      if (!file->empty()) beside.push_back(*file);
    }
    for (size_t i = 0; i < beside.size(); ++i) {
      out << (i + 1 == beside.size() ? " and " : ", ") << beside[i];
    }
    out << "\n";
    for (const TWrittenPreview& preview : sheet.previews) {
      out << "Wrote " << preview.path << " (" << preview.frames
          << (preview.frames == 1 ? " frame of " : " frames of ") << sheet.frameSide << " x "
          << sheet.frameSide << " pixels)\n";
    }
  }
  for (const TWrittenSheet& sheet : result.sheets) {
    std::string warning = SheetSizeWarning(sheet.width, sheet.height);
    if (!warning.empty()) err << warning << "\n";
    for (const std::string* file : {&sheet.png, &sheet.atlas, &sheet.godot}) {
      if (!file->empty()) written.push_back(*file);
    }
    for (const TWrittenPreview& preview : sheet.previews) written.push_back(preview.path);
  }
  return written;
}

// A refusal of a character file's own export options: exit status 1, naming the file and the
// keys, as every other bad value of the file is named.
EMessage CharacterRefusal(const TExportArgs& args, const std::string& keys,
                          const std::string& why) {
  return EMessage("Could not export character '" + args.character + "': " + keys + ": " + why);
}

// A scene keeps the strips and the motion; the sheet's own options play no part.
std::vector<std::string> ExportScene(const TDocument& doc, const TExportArgs& args,
                                     std::ostream& out, std::ostream& err) {
  const TWrittenScene written = WriteScene(doc, args.output, doc.options.sceneSteps);
  out << "Wrote " << written.scene << " (" << written.animations
      << (written.animations == 1 ? " animation" : " animations") << ") and "
      << written.textures.size() << (written.textures.size() == 1 ? " texture" : " textures")
      << " in " << SceneFolderFor(written.scene) << "\n";
  for (const std::string& note : written.notes) err << "charmaker-export: " << note << "\n";
  std::vector<std::string> files = {written.scene};
  files.insert(files.end(), written.textures.begin(), written.textures.end());
  return files;
}

// Exports doc as args ask; answers the files written, in the order written.
std::vector<std::string> Export(TDocument doc, const TExportArgs& args, std::ostream& out,
                                std::ostream& err) {
  ApplyChoices(args, doc);
  if (IsScenePath(args.output)) return ExportScene(doc, args, out, err);
  const bool fileOptions = !args.character.empty();
  // A packed sheet says where its frames lie only in its atlas.
  if (doc.options.layout == TSheetKind::Packed && !doc.options.atlas) {
    const std::string why = "a packed sheet is of no use without its atlas";
    if (fileOptions && !Given(args, "layout") && !Given(args, "atlas")) {
      throw CharacterRefusal(args, "\"export.layout\" packed with \"export.atlas\" false", why);
    }
    throw EUsage{"--layout packed needs the atlas (leave out --no-atlas): " + why};
  }
  // A frame size that cannot make a packed sheet is a wrong argument, or the file's fault.
  try {
    CheckPackedFrame(doc);
  } catch (const EMessage& e) {
    if (fileOptions && !Given(args, "layout") && !args.zoom && !Given(args, "frameSize")) {
      throw CharacterRefusal(args, "\"zoom\" with \"export.layout\" packed", e.what());
    }
    throw EUsage{e.what()};
  }
  try {
    return ReportWritten(WriteSheet(doc, args.output, [](int64_t, int64_t) { return true; }), out,
                         err);
  } catch (const EFramesDoNotFit& e) {
    if (fileOptions && !Given(args, "maxSize")) {
      throw CharacterRefusal(args, "\"export.maxSize\" " + IntToText(doc.options.maxSize),
                             e.what());
    }
    throw;
  }
}

int Parallel(const TExportArgs& args) {
  if (args.jobs) return *args.jobs;
  return std::max(1, int(std::thread::hardware_concurrency()));
}

void MakeOutputDir(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!IsDirectory(folder)) {
    throw EMessage("Could not make the folder '" + folder + "': " + error.message());
  }
}

// Every file job writes, from the plan that writes them, as far as can be told without
// drawing. A job whose character or animations cannot be read fails in its turn; it claims its
// sheet.
std::vector<std::string> OutputsOf(const TBatchJob& job) {
  if (!job.character) return {job.args.output};
  try {
    std::vector<std::shared_ptr<TAnim>> anims;
    for (const std::string& anim : job.character->animations) {
      anims.push_back(LoadAnimFile(anim, LastPathComponent(anim)));
    }
    return ExportFilePaths(anims, job.args.output, job.character->options);
  } catch (const std::exception&) {
    return {job.args.output};
  }
}

// What every job of a batch is given: the options that apply to one character.
TExportArgs JobArgs(TExportArgs args) {
  args.positionals.clear();  // the character files, not animations
  args.outputDir.clear();
  args.jobs.reset();
  args.random.reset();
  args.seed.reset();
  args.contactSheet.clear();
  return args;
}

// One job per character file: FILE.character -> DIR/FILE.png, each file read once, here.
// Refuses, before anything is written, two characters that would write the same file (a sheet,
// a split sheet, an atlas, a Godot resource, a preview, or with written the character files
// themselves), which would leave either one's file.
std::vector<TBatchJob> JobsFor(const std::vector<std::string>& files, const std::string& folder,
                               const TExportArgs& args, bool written) {
  std::vector<TBatchJob> jobs;
  std::map<std::string, std::string> writers;  // a file written -> the character writing it
  auto claim = [&](const std::string& path, const std::string& file) {
    auto [it, added] = writers.emplace(path, file);
    if (!added) {
      throw EUsage{"two character files would both write " + path + ": " + it->second + " and " +
                   file};
    }
  };
  for (const std::string& file : files) {
    TBatchJob job;
    job.file = file;
    job.args = args;
    job.args.character = file;
    job.args.output =
        (std::filesystem::path(folder) / std::filesystem::path(file).stem()).string() + ".png";
    try {
      job.character = Overridden(ReadCharacterFile(file), job.args);
    } catch (const std::exception& e) {
      job.failure = e.what();
    }
    if (written) claim(file, file);
    for (const std::string& path : OutputsOf(job)) claim(path, file);
    jobs.push_back(std::move(job));
  }
  return jobs;
}

// Exports character, read from args.character with the command line's options in place.
std::vector<std::string> ExportCharacter(const TCharacterFile& character, const TExportArgs& args,
                                         std::ostream& out, std::ostream& err) {
  std::vector<std::string> dropped;
  TDocument doc = LoadCharacterDocument(character, args.character, dropped);
  for (const std::string& part : dropped) {
    err << "charmaker-export: " << args.character << ": the image set has no part '"
        << NameToUtf8(TPartName(part)) << "'; left out\n";
  }
  return Export(std::move(doc), args, out, err);
}

// A message on one line, whatever lines it holds.
std::string OneLine(const std::string& text) {
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) line += (line.empty() ? "" : " ") + text.substr(start, end - start);
    start = end + 1;
  }
  return line;
}

// Runs one job of a batch on the calling thread, drawing on surfaces of its own.
TJobStatus RunBatchJob(const TBatchJob& job) {
  std::ostringstream out, err;
  TJobStatus status;
  try {
    if (!job.character) throw EMessage(job.failure);
    status.written = ExportCharacter(*job.character, job.args, out, err);
  } catch (const EUsage& e) {
    status.failure = OneLine(e.text);
    if (status.failure.empty()) status.failure = "the export ended with status 2";
  } catch (const std::exception& e) {
    // Memory running out, say: the job fails, the batch carries on.
    status.failure = OneLine(e.what());
    if (status.failure.empty()) status.failure = "the export ended with status 1";
  }
  status.said = out.str();
  status.notes = err.str();
  return status;
}

int ExportCharacterFile(const TExportArgs& args, std::ostream& out, std::ostream& err) {
  ExportCharacter(Overridden(ReadCharacterFile(args.character), args), args, out, err);
  return 0;
}

// The contact sheet of looks, drawn as the batch drew them: with the first random character's
// set, animations and export options.
void WriteLooksContactSheet(const std::string& character, const std::vector<TLook>& looks,
                            const std::string& path) {
  std::vector<std::string> dropped;
  TDocument doc = LoadCharacterDocument(ReadCharacterFile(character), character, dropped);
  WriteContactSheet(doc, looks, path);
}

int ExportRandomLooks(const TExportArgs& args, const TExportHost& host, std::ostream& out,
                      std::ostream& err) {
  TCharacterFile base = args.character.empty()
                            ? CommandLineCharacter(args)
                            : Overridden(ReadCharacterFile(args.character), args);
  TDocument doc;
  doc.imageset = LoadImageSetFolder(base.imageset, LastPathComponent(base.imageset));
  doc.look = DefaultLook(doc.imageset);
  for (const auto& [part, look] : base.parts) {
    if (doc.imageset.strips.count(part)) doc.look[part] = look;
  }
  ApplyChoices(args, doc);  // checks --cell and --tint against the set
  TFixedParts fixed;
  for (const TCellChoice& choice : args.cells) fixed.cells.insert(choice.part);
  for (const TTintChoice& choice : args.tints) fixed.tints.insert(choice.part);
  std::vector<std::string> notes;
  const TLookRules rules = RulesForRandomLooks(doc.imageset, notes);
  for (const std::string& note : notes) err << "charmaker-export: " << note << "\n";
  uint64_t seed = args.seed ? *args.seed : [] {
    std::random_device fresh;
    return (uint64_t(fresh()) << 32) ^ fresh();
  }();
  out << "Seed " << seed << "\n";
  MakeOutputDir(args.outputDir);
  const std::vector<TLook> looks =
      RandomLooks(doc.look, doc.imageset, rules, fixed, *args.random, seed);
  std::vector<std::string> files = WriteRandomCharacters(base, looks, args.outputDir);
  int status = RunBatch(JobsFor(files, args.outputDir, TExportArgs{}, true), RunBatchJob,
                        Parallel(args), host, out, err);
  if (!args.contactSheet.empty()) {
    try {
      WriteLooksContactSheet(files.front(), looks, args.contactSheet);
      out << "Wrote " << args.contactSheet << "\n";
    } catch (const EMessage& e) {
      err << "charmaker-export: " << e.what() << "\n";
      status = 1;
    }
  }
  return status;
}
}  // namespace

int RunExportMode(TExportMode mode, const TExportArgs& args, const TExportHost& host,
                  std::ostream& out, std::ostream& err) {
  switch (mode) {
    case TExportMode::Sheet:
      Export(CommandLineDocument(args), args, out, err);
      return 0;
    case TExportMode::Character:
      return ExportCharacterFile(args, out, err);
    case TExportMode::Files: {
      std::vector<TBatchJob> jobs = JobsFor(args.positionals, args.outputDir, JobArgs(args), false);
      MakeOutputDir(args.outputDir);
      return RunBatch(jobs, RunBatchJob, Parallel(args), host, out, err);
    }
    case TExportMode::Random:
      return ExportRandomLooks(args, host, out, err);
  }
  return 1;
}
