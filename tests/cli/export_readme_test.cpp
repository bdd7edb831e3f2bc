// The user guide's charmaker-export examples, run as written from the project's folder, and
// again with their options before, between and after the animations (or character files):
// every order must write the very same files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "cli/export_cli.h"
#include "gtest/gtest.h"
#include "tests/support/scratch.h"

namespace {
namespace fs = std::filesystem;
using TArgs = std::vector<std::string>;

struct TExample {
  std::string line;  // as the guide writes it, without the program's name
  size_t files;      // how many files it writes
  std::string says;  // a part of what it prints
};

const TExample examples[] = {
    {"--root data --tint torso=255,90,90 --cell head=1 --output sheet.png default idle run jump "
     "wave",
     2, "5 animations"},
    {"--character data/characters/walker.character -o walker.png", 2, "3 animations"},
    {"--output-dir sheets data/characters/*.character", 6, "sheets/walker.png"},
    {"--root data --output-dir looks --random 20 --seed 7 --tint torso=255,90,90", 60, "Seed 7"},
    {"--root data --layout packed --frame-size 64 --background transparent --output packed.png "
     "default idle run jump wave",
     2, "5 animations"},
    {"--root data --frame-size 96 --background transparent --preview gif --split --output "
     "walk.png default",
     3, "walk-default.gif"},
    // The guide's sentence on the order of options and animations, made a whole command.
    {"--root data -o sheet.png --tint torso=255,90,90 default run", 2, "2 animations"},
};

TArgs Split(const std::string& line) {
  std::istringstream words(line);
  TArgs args;
  for (std::string word; words >> word;) args.push_back(word);
  return args;
}

// The shell's work: a pattern "FOLDER/*.EXT" becomes the matching files in name order.
TArgs Expand(const TArgs& args) {
  TArgs expanded;
  for (const std::string& arg : args) {
    size_t star = arg.find("/*");
    if (star == std::string::npos) {
      expanded.push_back(arg);
      continue;
    }
    std::string folder = arg.substr(0, star), extension = arg.substr(star + 2);
    TArgs matches;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == extension) {
        matches.push_back(folder + "/" + entry.path().filename().string());
      }
    }
    std::sort(matches.begin(), matches.end());
    expanded.insert(expanded.end(), matches.begin(), matches.end());
  }
  return expanded;
}

// The example's options (each with its value) and its positionals, put together in the named
// order.
TArgs Reorder(const TArgs& args, const std::string& order) {
  std::vector<TArgs> options;
  TArgs positionals;
  for (size_t k = 0; k < args.size(); ++k) {
    if (args[k].rfind("-", 0) != 0) {
      positionals.push_back(args[k]);
    } else if (args[k] == "--split" || args[k] == "--no-atlas" || args[k] == "--godot") {
      options.push_back({args[k]});
    } else {
      options.push_back({args[k], args[k + 1]});
      ++k;
    }
  }
  TArgs out;
  auto put = [&out](const TArgs& option) { out.insert(out.end(), option.begin(), option.end()); };
  if (order == "before") {
    for (const TArgs& option : options) put(option);
    out.insert(out.end(), positionals.begin(), positionals.end());
  } else if (order == "after") {
    out = positionals;
    for (const TArgs& option : options) put(option);
  } else {  // "between": a positional, then an option, ..., the options in reverse
    std::reverse(options.begin(), options.end());
    for (size_t k = 0; k < std::max(options.size(), positionals.size()); ++k) {
      if (k < positionals.size()) out.push_back(positionals[k]);
      if (k < options.size()) put(options[k]);
    }
  }
  return out;
}

// Every file under folder, by its path inside it, with its bytes.
std::map<std::string, std::vector<uint8_t>> Tree(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path().string());
    }
  }
  return files;
}

struct ExportReadmeTest : testing::Test {
  TScratchDir scratch;
  TWorkingDir cwd{CHARMAKER_DATA_DIR "/.."};
  TExportHost host{false};

  // Runs args with their output paths moved into scratch/name; answers the exit status and
  // the lines printed, in sorted order, with that folder's path taken out.
  std::pair<int, std::string> Run(TArgs args, const std::string& name) {
    const std::string folder = scratch.MakeDir(name);
    for (size_t k = 0; k + 1 < args.size(); ++k) {
      if (args[k] == "-o" || args[k] == "--output" || args[k] == "--output-dir") {
        args[k + 1] = folder + "/" + args[k + 1];
      }
    }
    std::ostringstream out, err;
    int status = RunExportCli(args, out, err, host);
    std::string text = out.str() + err.str();
    for (size_t at; (at = text.find(folder)) != std::string::npos;) {
      text.replace(at, folder.size(), "OUT");
    }
    // A batch's jobs may finish in any order.
    std::istringstream lines(text);
    std::multiset<std::string> sorted;
    for (std::string line; std::getline(lines, line);) sorted.insert(line);
    std::string said;
    for (const std::string& line : sorted) said += line + "\n";
    return {status, said};
  }
};
}  // namespace

TEST_F(ExportReadmeTest, EveryExampleWritesTheSameFilesWithItsOptionsInAnyOrder) {
  for (size_t e = 0; e < std::size(examples); ++e) {
    const TExample& example = examples[e];
    SCOPED_TRACE(example.line);
    const TArgs args = Expand(Split(example.line));
    const std::string name = "example" + std::to_string(e);
    auto [status, said] = Run(args, name);
    ASSERT_EQ(status, 0) << said;
    EXPECT_NE(said.find(example.says), std::string::npos) << said;
    const auto written = Tree(scratch.path + "/" + name);
    EXPECT_EQ(written.size(), example.files);

    for (const char* order : {"before", "between", "after"}) {
      const TArgs reordered = Reorder(args, order);
      std::string joined;
      for (const std::string& arg : reordered) joined += arg + " ";
      SCOPED_TRACE(joined);
      auto [otherStatus, otherSaid] = Run(reordered, name + order);
      EXPECT_EQ(otherStatus, 0) << otherSaid;
      EXPECT_EQ(otherSaid, said);
      EXPECT_TRUE(Tree(scratch.path + "/" + name + order) == written) << "files differ";
    }
  }
}

// The table holds the guide's examples, so that an example changed there is run here.
TEST_F(ExportReadmeTest, TheTableHoldsEveryExampleOfTheGuide) {
  std::ifstream readme("README.md");
  ASSERT_TRUE(readme);
  std::string line;
  while (std::getline(readme, line) && line != "## Exporting from the command line") {
  }
  std::set<std::string> inGuide;
  while (std::getline(readme, line) && line.rfind("## ", 0) != 0) {
    size_t at = line.find("charmaker-export ");
    if (line.rfind("    ", 0) != 0 || at == std::string::npos ||
        line.find("[OPTIONS]") != std::string::npos) {
      continue;
    }
    std::string command = line.substr(at + 17);
    while (!command.empty() && command.back() == '\\' && std::getline(readme, line)) {
      command.pop_back();
      command += line;
    }
    std::string words;
    for (const std::string& word : Split(command)) words += (words.empty() ? "" : " ") + word;
    inGuide.insert(words);
  }
  std::set<std::string> inTable;
  for (const TExample& example : examples) inTable.insert(example.line);
  for (const std::string& command : inGuide) EXPECT_EQ(inTable.count(command), 1u) << command;
  EXPECT_EQ(inGuide.size(), 6u);
}
