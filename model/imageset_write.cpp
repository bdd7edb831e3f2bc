/*
 * Writes an image set cut from a drawing and reads back which drawing it came from.
 * WriteImageSetFolder puts setinfo, the strips and the source text through one TSaveFolder and
 * commits at the end. setinfo and the strip files have to agree on names, so both get them from
 * StripFileName with the same part and index. SourceText and ReadImageSetSource are a pair: the
 * first makes the drawing's path relative to the set's folder, the second joins it to that folder
 * again.
 */
#include "model/imageset_write.h"

#include <cctype>
#include <filesystem>
#include <sstream>

#include "codecs/png_writer.h"
#include "errors/errors.h"
#include "model/text.h"
#include "os/files.h"
#include "os/save_folder.h"

namespace fs = std::filesystem;

namespace {
const char* const kSourceFile = "source";

std::string SourceText(const TImageSetSource& source, const std::string& folder) {
  std::error_code error;
  fs::path drawing = fs::absolute(source.drawing, error);
  // Worked out on the path texts alone: for the set /w/imagesets/a and the drawing /w/art/h.ora
  // this is ../../art/h.ora. It is empty when no relative path exists, and the absolute path is
  // stored instead.
  fs::path relative = drawing.lexically_relative(fs::absolute(folder, error));
  // One line per key: a path with a line break would spill into lines of its own.
  if (source.drawing.find_first_of("\r\n") != std::string::npos)
    throw EWriteError(
        "the drawing's file name holds a line break, which the set's source file "
        "cannot keep; rename the drawing");
  std::ostringstream text;
  text << "drawing=" << (relative.empty() ? drawing.string() : relative.string()) << "\n"
       << "pose=" << source.pose << "\n"
       << "frame=" << source.frame << "\n"
       << "scale=" << source.scale << "\n";
  return text.str();
}
// A number of the source file; a hand-edited one out of range is refused, not replaced.
int32_t SourceNumber(const std::string& folder, const std::string& key, const std::string& value,
                     int32_t lowest, int32_t highest) {
  if (auto number = ParseWholeNumber(value, lowest, highest)) return *number;
  throw EMessage("The file '" + folder + "/" + kSourceFile + "' gives " + key + "=" + value +
                 ", and " + key + " is a whole number from " + std::to_string(lowest) + " to " +
                 std::to_string(highest) + ".");
}
}  // namespace

std::string StripFileName(const std::string& part, size_t index) {
  bool plain = !part.empty();
  // isalnum needs a value in unsigned char's range, hence the loop variable's type. An empty name
  // counts as not plain, and "left arm" at index 2 becomes "part-2.png".
  for (unsigned char c : part) plain = plain && (std::isalnum(c) || c == '-' || c == '_');
  return (plain ? part : "part-" + std::to_string(index)) + ".png";
}

std::vector<uint8_t> EncodeSetinfo(int32_t setsize, const std::vector<TCutPart>& parts) {
  // The size is one raw byte with no line break after it, since the loader reads a byte and then
  // lines. It has to fit 0..255: 300 would be stored as 44.
  std::string text(1, char(uint8_t(setsize)));
  for (size_t i = 0; i < parts.size(); ++i) {
    text += parts[i].part + "\n" + StripFileName(parts[i].part, i) + "\n" +
            std::to_string(parts[i].cells) + "\n";
  }
  return {text.begin(), text.end()};
}

void WriteImageSetFolder(const std::string& folder, int32_t setsize,
                         const std::vector<TCutPart>& parts, const TImageSetSource& source) {
  try {
    TSaveFolder out(folder);
    out.Write("setinfo", EncodeSetinfo(setsize, parts));
    for (size_t i = 0; i < parts.size(); ++i)
      out.Write(StripFileName(parts[i].part, i), EncodePng(parts[i].strip));
    // SourceText can raise EWriteError too, for a line break in the drawing's name; that leaves
    // before Commit and gets the same message as a failed write.
    std::string text = SourceText(source, folder);
    out.Write(kSourceFile, {text.begin(), text.end()});
    out.Commit();
  } catch (const EWriteError& failure) {
    throw EMessage("Could not write image set '" + folder + "': " + failure.what());
  }
}

std::optional<TImageSetSource> ReadImageSetSource(const std::string& folder) {
  auto bytes = ReadWholeFile(folder + "/" + kSourceFile, 1 << 16);
  if (!bytes) return std::nullopt;
  TImageSetSource source;
  std::istringstream text(std::string(bytes->begin(), bytes->end()));
  for (std::string line; std::getline(text, line);) {
    // The first '=' splits the line, so a path may hold more of them: "drawing=a=b.ora" gives
    // "a=b.ora". Lines without one and unknown keys are passed over, and missing keys keep the
    // struct's defaults.
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (key == "drawing") {
      fs::path drawing(value);
      source.drawing =
          drawing.is_absolute() ? value : (fs::path(folder) / drawing).lexically_normal().string();
    } else if (key == "pose") {
      source.pose = value;
    } else if (key == "frame") {
      source.frame = SourceNumber(folder, key, value, 0, 65535);
    } else if (key == "scale") {
      source.scale = SourceNumber(folder, key, value, 1, 8);
    }
  }
  // Tested after the loop, so a frame or scale out of range is reported even when no drawing is
  // named.
  if (source.drawing.empty()) return std::nullopt;
  return source;
}
