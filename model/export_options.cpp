/*
 * Converts an export's background between its text form and the background fields of
 * TExportOptions. ParseBackground tries the two words first, then three channels, and changes
 * nothing in options until the whole text is accepted. BackgroundText writes the same forms back.
 */
#include "model/export_options.h"

#include <optional>

#include "errors/errors.h"
#include "model/text.h"

namespace {
std::optional<uint8_t> Channel(const std::string& text) {
  std::optional<int32_t> value = ParseWholeNumber(text, 0, 255);
  return value ? std::optional<uint8_t>(uint8_t(*value)) : std::nullopt;
}
}  // namespace

void ParseBackground(const std::string& text, TExportOptions& options) {
  if (text == "magenta") {
    options.background = TBackground::Magenta;
    return;
  }
  if (text == "transparent") {
    options.background = TBackground::Transparent;
    return;
  }
  // With no comma at all, second takes over npos, so the one test below covers zero and one comma
  // alike. In "12,0,255" the commas are at 2 and 4, which gives "12", "0" and "255"; with more
  // commas the rest stays in the blue text.
  size_t first = text.find(','),
         second = first == std::string::npos ? first : text.find(',', first + 1);
  if (second != std::string::npos) {
    auto r = Channel(text.substr(0, first));
    auto g = Channel(text.substr(first + 1, second - first - 1));
    auto b = Channel(text.substr(second + 1));
    if (r && g && b) {
      options.background = TBackground::Colour;
      options.red = *r, options.green = *g, options.blue = *b;
      return;
    }
  }
  throw EMessage(
      "The background must be magenta, transparent or R,G,B with each channel 0 to "
      "255, not '" +
      text + "'");
}

std::string BackgroundText(const TExportOptions& options) {
  switch (options.background) {
    case TBackground::Magenta:
      return "magenta";
    case TBackground::Transparent:
      return "transparent";
    case TBackground::Colour:
      break;
  }
  return IntToText(options.red) + "," + IntToText(options.green) + "," + IntToText(options.blue);
}
