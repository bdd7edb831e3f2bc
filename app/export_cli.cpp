#include "app/export_cli.h"

#include <optional>

#include "model/anim_file.h"
#include "model/controls.h"
#include "model/errors.h"
#include "model/imageset.h"
#include "model/state.h"
#include "render/export.h"

const char* const kExportUsage =
    "Usage: charmaker-export [--root DIR] [--imageset NAME] [--zoom N]\n"
    "                        [--cell PART=INDEX]... [--tint PART=R,G,B]...\n"
    "                        --output FILE [ANIMATION...]\n"
    "\n"
    "Writes every ANIMATION (file names inside DIR/animations, one sheet row each, in the\n"
    "order given; default: default) as one PNG sprite sheet, posed with the image set NAME\n"
    "(a folder inside DIR/imagesets; default: default).\n"
    "\n"
    "  --root DIR          folder holding imagesets/ and animations/ (default: .)\n"
    "  --imageset NAME     image set to draw with (default: default)\n"
    "  --zoom N            magnification 1..255, as in the editor (default: 1)\n"
    "  --cell PART=INDEX   show cell INDEX of PART's strip (default: cell 0)\n"
    "  --tint PART=R,G,B   tint PART, each channel 0..255 (default: 255,255,255)\n"
    "  --output FILE       the PNG file to write\n"
    "  --help              show this text\n";

namespace {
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
  std::vector<TCellChoice> cells;
  std::vector<TTintChoice> tints;
  std::string output;
  std::vector<std::string> animations;
  bool help = false;
};

// A whole decimal number within lowest..highest, or nothing.
std::optional<int32_t> ParseNumber(const std::string& text, int32_t lowest, int32_t highest) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < lowest || value > highest) return std::nullopt;
  return int32_t(value);
}

// Splits "PART=VALUE" at its last '=' (part names may hold '=').
std::pair<std::string, std::string> SplitAssignment(const std::string& option,
                                                    const std::string& text) {
  size_t cut = text.rfind('=');
  if (cut == std::string::npos) throw EUsage{option + " expects PART=VALUE, not '" + text + "'"};
  return {text.substr(0, cut), text.substr(cut + 1)};
}

TExportArgs ParseArgs(const std::vector<std::string>& args) {
  TExportArgs parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw EUsage{arg + " needs a value"};
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--root") {
      parsed.root = value();
    } else if (arg == "--imageset") {
      parsed.imageset = value();
    } else if (arg == "--zoom") {
      const std::string& text = value();
      auto zoom = ParseNumber(text, 1, 255);
      if (!zoom) throw EUsage{"--zoom must be a whole number from 1 to 255, not '" + text + "'"};
      parsed.zoom = *zoom;
    } else if (arg == "--cell") {
      auto [part, text] = SplitAssignment(arg, value());
      auto index = ParseNumber(text, 0, INT32_MAX);
      if (!index) throw EUsage{"--cell expects a cell number for '" + part + "', not '" + text + "'"};
      parsed.cells.push_back({part, *index});
    } else if (arg == "--tint") {
      auto [part, text] = SplitAssignment(arg, value());
      std::optional<int32_t> channels[3];
      size_t start = 0;
      for (int c = 0; c < 3; ++c) {
        size_t end = c < 2 ? text.find(',', start) : text.size();
        if (end == std::string::npos) break;
        channels[c] = ParseNumber(text.substr(start, end - start), 0, 255);
        start = end + 1;
      }
      if (!channels[0] || !channels[1] || !channels[2]) {
        throw EUsage{"--tint expects R,G,B from 0 to 255 for '" + part + "', not '" + text + "'"};
      }
      parsed.tints.push_back({part, *channels[0], *channels[1], *channels[2]});
    } else if (arg == "--output" || arg == "-o") {
      parsed.output = value();
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw EUsage{"unknown option '" + arg + "'"};
    } else {
      parsed.animations.push_back(arg);
    }
  }
  if (parsed.help) return parsed;
  if (parsed.output.empty()) throw EUsage{"--output FILE is required"};
  if (parsed.animations.empty()) parsed.animations.push_back("default");
  return parsed;
}

// Applies the appearance choices as the editor's controls would, after checking them
// against the loaded set.
void ApplyAppearance(const TExportArgs& args) {
  for (const TCellChoice& choice : args.cells) {
    if (!PartCellCounts.count(choice.part)) {
      throw EUsage{"--cell names '" + choice.part + "', which the image set does not have"};
    }
    int32_t count = IntAt(PartCellCounts, choice.part);
    if (choice.index >= count) {
      throw EUsage{"--cell " + choice.part + "=" + IntToText(choice.index) +
                   ": the strip has cells 0 to " + IntToText(count - 1)};
    }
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
}  // namespace

int RunExportCli(const std::vector<std::string>& argList, std::ostream& out, std::ostream& err) {
  TExportArgs args;
  try {
    args = ParseArgs(argList);
  } catch (const EUsage& e) {
    err << "charmaker-export: " << e.text << "\nTry 'charmaker-export --help'.\n";
    return 2;
  }
  if (args.help) {
    out << kExportUsage;
    return 0;
  }
  try {
    LoadImageSetFolder(args.root + "/imagesets/" + args.imageset, args.imageset, SetSize,
                       PartImages, PartCellCounts);
    Character = std::make_shared<TCharacter>();
    ApplyAppearance(args);
    AnimList.items.clear();
    for (const std::string& name : args.animations) {
      auto anim = LoadAnimFile(args.root + "/animations/" + name, name);
      AnimList.items.push_back({anim->name, anim});
    }
    CurrentAnim = AnimList.items.front().anim;
    SetFrame(0);
    Zoom = uint8_t(args.zoom);
    WriteSheet(AnimListAnims(), args.output, [](int64_t, int64_t) { return true; });
  } catch (const EUsage& e) {
    err << "charmaker-export: " << e.text << "\nTry 'charmaker-export --help'.\n";
    return 2;
  } catch (const std::exception& e) {
    err << "charmaker-export: " << e.what() << "\n";
    return 1;
  }
  TSheetLayout layout = LayOutSheet(AnimListAnims(), SetSize);
  out << "Wrote " << args.output << " (" << layout.Width() << " x " << layout.Height()
      << " pixels, " << layout.rows << (layout.rows == 1 ? " animation" : " animations")
      << ")\n";
  return 0;
}
