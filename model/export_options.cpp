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

std::string SheetKindText(TSheetKind layout) {
  return layout == TSheetKind::Packed ? "packed" : "rows";
}

std::optional<TSheetKind> ParseSheetKind(const std::string& text) {
  if (text == "rows") return TSheetKind::Rows;
  if (text == "packed") return TSheetKind::Packed;
  return std::nullopt;
}

std::string PreviewKindText(TPreviewKind preview) {
  switch (preview) {
    case TPreviewKind::Gif:
      return "gif";
    case TPreviewKind::Webp:
      return "webp";
    case TPreviewKind::None:
      break;
  }
  return "none";
}

std::optional<TPreviewKind> ParsePreviewKind(const std::string& text) {
  for (TPreviewKind kind : {TPreviewKind::None, TPreviewKind::Gif, TPreviewKind::Webp}) {
    if (text == PreviewKindText(kind)) return kind;
  }
  return std::nullopt;
}

std::string PngSizeText(TPngSize png) {
  return png == TPngSize::Small ? "small" : "normal";
}

std::optional<TPngSize> ParsePngSize(const std::string& text) {
  for (TPngSize png : {TPngSize::Normal, TPngSize::Small}) {
    if (text == PngSizeText(png)) return png;
  }
  return std::nullopt;
}

void CheckExportOptions(const TExportOptions& options) {
  if (options.padding < 0 || options.padding > kMaxPadding) {
    throw EMessage("The padding must be 0 to " + IntToText(kMaxPadding) + " pixels, not " +
                   IntToText(options.padding));
  }
  if (options.frameMs < kMinFrameMs || options.frameMs > kMaxFrameMs) {
    throw EMessage("The frame duration must be " + IntToText(kMinFrameMs) + " to " +
                   IntToText(kMaxFrameMs) + " ms, not " + IntToText(options.frameMs));
  }
  if (options.frameSize != 0 &&
      (options.frameSize < kMinFrameSide || options.frameSize > kMaxFrameSide)) {
    throw EMessage("The frame size must be " + IntToText(kMinFrameSide) + " to " +
                   IntToText(kMaxFrameSide) + " pixels, not " + IntToText(options.frameSize));
  }
  if (options.maxSize < kMinFrameSide || options.maxSize > kMaxSheetSide) {
    throw EMessage("The max size must be " + IntToText(kMinFrameSide) + " to " +
                   IntToText(kMaxSheetSide) + " pixels, not " + IntToText(options.maxSize));
  }
}
