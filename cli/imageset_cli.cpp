/*
 * Parses the command line of a tool with two subcommands, one writing an image set out as a
 * layered drawing, the other cutting such a drawing into an image set. RunImageSetCli binds the
 * options of both to one TImageSetArgs, parses, then hands it to RunTemplate or RunImport, which
 * check what the parser could not and leave the file work to the model and render code. Failures
 * travel as exceptions and become an exit status only in RunImageSetCli: 2 for wrong arguments, 1
 * for other errors.
 */
#include "cli/imageset_cli.h"

#include <CLI/CLI.hpp>

#include "cli/cli_numbers.h"

#include "errors/errors.h"
#include "model/drawing_import.h"
#include "model/drawing_names.h"
#include "model/imageset.h"
#include "model/text.h"
#include "os/files.h"
#include "render/drawing_template.h"

namespace {
// Thrown for wrong arguments found after parsing. It does not derive from std::exception, so it
// needs its own catch, which turns it into status 2 instead of 1.
struct EUsageError {
  std::string text;
};

struct TImageSetArgs {
  std::string root = ".";
  std::string imageset = "default";
  std::string pose = "tpose:0";
  int32_t scale = 1;
  std::string output;  // template
  std::string drawing, name;
  // --cell-size accepts 1 to 255, so 0 can only mean that it was not given.
  int32_t setsize = 0;  // import; 0: from the canvas
  bool replace = false;
  bool posegiven = false, scalegiven = false;  // import: given, not the defaults
};

// An import takes what a template's guide layer says where these are not given.
void AddCommon(CLI::App& command, TImageSetArgs& args, bool import) {
  const std::string guide = import ? ", or what the drawing's guide layer says" : "";
  command
      .add_option("--root", args.root,
                  "the folder holding imagesets/ and animations/ "
                  "(default: the current folder)")
      ->option_text("DIR");
  command
      .add_option("--pose", args.pose,
                  "the reference pose: an animation file in animations/ and its frame "
                  "(default: tpose:0" +
                      guide + ")")
      ->option_text("ANIM[:FRAME]");
  // A value outside the range fails during parsing, so the code behind it sees only 1 to 8.
  command
      .add_option("--scale", args.scale,
                  "drawing pixels per image-set pixel, 1 to 8 "
                  "(default: 1" +
                      guide + ")")
      ->option_text("K")
      ->check(WholeNumber(1, 8));
}

// "ANIM:FRAME" or "ANIM" (frame 0); the frame follows the last ':' when it is a number.
std::pair<std::string, int32_t> SplitPose(const std::string& text) {
  // "walk:3" gives {"walk", 3}. In "a:b" the tail is no number, so the whole text stays the name
  // and the frame is 0; the same happens when the number is above 65535.
  size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    if (auto frame = ParseWholeNumber(std::string_view(text).substr(colon + 1), 0, 65535))
      return {text.substr(0, colon), *frame};
  }
  if (text.empty()) throw EUsageError{"--pose needs an animation name"};
  return {text, 0};
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the unsigned subtraction would wrap for a text shorter than
  // the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int RunTemplate(const TImageSetArgs& args, std::ostream& out) {
  // Checked before anything is loaded, so a wrong file name is reported as a usage error even if
  // the set is missing too.
  if (!EndsWith(args.output, ".ora")) throw EUsageError{"the output must end in .ora"};
  auto [poseName, frame] = SplitPose(args.pose);
  TImageSet set = LoadImageSetFolder(args.root + "/imagesets/" + args.imageset, args.imageset);
  if (set.size < 1) throw EMessage("Image set '" + args.imageset + "' has a cell size of 0.");
  auto pose = LoadPose(args.root, poseName, frame);
  // The drawing borrows the frame by raw pointer, so pose must stay alive until the template is
  // written.
  TDrawingFrame drawing{pose->framelist[size_t(frame)].get(), set.size, args.scale};
  std::vector<std::string> notes = WriteDrawingTemplate(set, drawing, args.output, poseName, frame);
  out << "Wrote " << args.output << ": " << drawing.Side() << " × " << drawing.Side()
      << " pixels, image set " << args.imageset << " in pose " << poseName << ":" << frame
      << " at scale " << args.scale << "\n";
  for (const std::string& note : notes) out << "Note: " << note << "\n";
  return 0;
}

int RunImport(const TImageSetArgs& args, std::ostream& out) {
  // The name is checked before it becomes part of a folder path.
  if (!IsSetName(args.name))
    throw EUsageError{std::string("--name must be ") + kSetNameRule + ", not " +
                      JoinNames({args.name})};
  auto [poseName, frame] = SplitPose(args.pose);
  TImportRequest request;
  request.source = {args.drawing, poseName, frame, args.scale};
  // The request's source holds a pose and scale even when neither was typed; these two flags tell
  // typed values from defaults.
  request.posegiven = args.posegiven;
  request.scalegiven = args.scalegiven;
  request.root = args.root;
  std::string folder = args.root + "/imagesets/" + args.name;
  request.folder = folder;
  request.setsize = args.setsize;
  // Anything at that path counts as existing, a plain file included. The test runs before the
  // import, so a refusal leaves the old set untouched.
  if (KindOfFile(folder) != TFileKind::Missing && !args.replace)
    throw EUsageError{"image set '" + args.name + "' exists in " + args.root +
                      "/imagesets; give --replace to replace it"};
  TImportResult result = ImportDrawing(request);
  out << "Wrote image set " << args.name << " (cell size " << result.setsize << ") in "
      << result.folder << "\n";
  for (const TCutPart& part : result.parts) {
    out << NameToUtf8(TPartName(part.part)) << ": " << part.cells
        << (part.cells == 1 ? " cell" : " cells") << " of " << part.length << " × "
        << part.thickness << " pixels\n";
  }
  for (const std::string& note : result.notes) out << "Note: " << note << "\n";
  return 0;
}

int UsageError(std::ostream& err, const std::string& text) {
  err << "charmaker-imageset: " << text << "\nTry 'charmaker-imageset --help'.\n";
  return 2;
}
}  // namespace

int RunImageSetCli(const std::vector<std::string>& argList, std::ostream& out, std::ostream& err) {
  TImageSetArgs args;
  CLI::App app(
      "Makes drawing templates of image sets, and image sets of layered drawings "
      "(OpenRaster, .ora).");
  app.name("charmaker-imageset");
  // Exactly one subcommand must be given, which lets the dispatch below treat "not template" as
  // import.
  app.require_subcommand(1);
  // Subcommands copy these defaults when they are created, so this must precede add_subcommand. A
  // repeated option then takes its last value: --scale 2 --scale 4 means 4.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  CLI::App* tmpl =
      app.add_subcommand("template",
                         "writes the image set in the reference pose as a layered drawing: a group "
                         "'cell N' per cell, a layer per part, a locked skeleton guide on top");
  tmpl->add_option("--imageset", args.imageset, "the image set in imagesets/ (default: default)")
      ->option_text("NAME");
  AddCommon(*tmpl, args, false);
  tmpl->add_option("-o,--output", args.output, "the .ora file to write")->required();
  CLI::App* import = app.add_subcommand(
      "import", "cuts a drawing in the reference pose into the image set imagesets/NAME");
  import->add_option("drawing", args.drawing, "the .ora file")->required()->option_text("FILE.ora");
  import->add_option("--name", args.name, "the new set's folder in imagesets/")
      ->required()
      ->option_text("NAME");
  AddCommon(*import, args, true);
  import
      ->add_option("--cell-size", args.setsize,
                   "the set's cell size, 1 to 255 (default: what the drawing's guide layer "
                   "says, or else the canvas width / (2 × K))")
      ->option_text("S")
      ->check(WholeNumber(1, 255));
  import->add_flag("--replace", args.replace, "replace an existing set of that name");
  app.footer(
      "Exit status: 0 when the file or set is written, 1 when a file cannot be read or "
      "written or no part could be cut\n(nothing is written), 2 for wrong arguments.");
  try {
    // CLI11 takes a vector's arguments from the back, so they go in reversed: {"import", "a.ora"}
    // becomes {"a.ora", "import"}.
    std::vector<std::string> reversed(argList.rbegin(), argList.rend());
    app.parse(reversed);
    // Counted after parsing, since the value alone cannot tell a typed tpose:0 from the default.
    args.posegiven = import->get_option("--pose")->count() > 0;
    args.scalegiven = import->get_option("--scale")->count() > 0;
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler has to come first.
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports some successful endings as a ParseError with exit code 0; those are no
    // usage error.
    if (e.get_exit_code() == 0) {
      out << app.help();
      return 0;
    }
    return UsageError(err, e.what());
  }
  try {
    return tmpl->parsed() ? RunTemplate(args, out) : RunImport(args, out);
  } catch (const EUsageError& e) {
    return UsageError(err, e.text);
  } catch (const std::exception& e) {
    err << "charmaker-imageset: " << e.what() << "\n";
    return 1;
  }
}
