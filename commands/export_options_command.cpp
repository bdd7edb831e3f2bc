#include "commands/export_options_command.h"

#include "commands/history.h"
#include "errors/errors.h"
#include "model/dialogs.h"

namespace {
using TBackdrop = TExportChoices::TBackdrop;
using TLayout = TExportChoices::TLayout;
using TPreview = TExportChoices::TPreview;

TExportChoices ChoicesOf(const TExportOptions& options) {
  TExportChoices c;
  c.backdrop = options.background == TBackground::Transparent ? TBackdrop::Transparent
               : options.background == TBackground::Colour    ? TBackdrop::Colour
                                                              : TBackdrop::Magenta;
  c.colour = {options.red, options.green, options.blue};
  c.padding = options.padding;
  c.paddingMax = kMaxPadding;
  c.frameMs = options.frameMs;
  c.frameMsMin = kMinFrameMs;
  c.frameMsMax = kMaxFrameMs;
  c.split = options.split;
  c.atlas = options.atlas;
  c.frameSize = options.frameSize;
  c.frameSizeMin = kMinFrameSide;
  c.frameSizeMax = kMaxFrameSide;
  c.layout = options.layout == TSheetKind::Packed ? TLayout::Packed : TLayout::Rows;
  c.maxSize = options.maxSize;
  c.maxSizeMin = kMinFrameSide;
  c.maxSizeMax = kMaxSheetSide;
  c.godot = options.godot;
  c.preview = options.preview == TPreviewKind::Gif    ? TPreview::Gif
              : options.preview == TPreviewKind::Webp ? TPreview::Webp
                                                      : TPreview::None;
  c.smallPng = options.png == TPngSize::Small;
  return c;
}

// The colour counts only with a custom background; otherwise the old one stays, so that no
// unseen change marks the character unsaved.
TExportOptions OptionsOf(const TExportChoices& c, const TExportOptions& old) {
  TExportOptions options = old;
  options.background = c.backdrop == TBackdrop::Transparent ? TBackground::Transparent
                       : c.backdrop == TBackdrop::Colour    ? TBackground::Colour
                                                            : TBackground::Magenta;
  if (options.background == TBackground::Colour) {
    options.red = c.colour.r;
    options.green = c.colour.g;
    options.blue = c.colour.b;
  }
  options.padding = c.padding;
  options.frameMs = c.frameMs;
  options.split = c.split;
  options.atlas = c.atlas;
  options.frameSize = c.frameSize;
  options.layout = c.layout == TLayout::Packed ? TSheetKind::Packed : TSheetKind::Rows;
  options.maxSize = c.maxSize;
  options.godot = c.godot;
  options.preview = c.preview == TPreview::Gif    ? TPreviewKind::Gif
                    : c.preview == TPreview::Webp ? TPreviewKind::Webp
                                                  : TPreviewKind::None;
  options.png = c.smallPng ? TPngSize::Small : TPngSize::Normal;
  return options;
}
}  // namespace

void ExportOptionsCommand(TEditor& editor) {
  const TExportOptions& old = editor.doc.options;
  std::optional<TExportChoices> chosen = Dialogs.exportOptions(ChoicesOf(old));
  if (!chosen) return;
  TExportOptions options = OptionsOf(*chosen, old);
  // A number out of range must not reach the export.
  try {
    CheckExportOptions(options);
  } catch (const EMessage& failure) {
    Dialogs.notify(failure.what(), true);
    return;
  }
  if (options == old) return;
  Apply(editor, "Export Options", [&](TDocument& doc) { doc.options = options; });
}
