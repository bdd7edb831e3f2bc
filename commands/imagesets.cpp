/*
 * Replaces the document's image set together with a look that fits it. Both the switch and the
 * reload load the set before calling Apply, so an exception from the loader leaves document and
 * history alone. The view is updated last, because it picks its part from the new set.
 */
#include "commands/imagesets.h"

#include <exception>

#include "commands/history.h"
#include "model/dialogs.h"
#include "model/imageset.h"
#include "os/files.h"

void ChangeImageSetCommand(TContext& context) {
  ChangeImageSetPath(
      context, context.dialogs.chooseFolder("Select desired image set directory...", "imagesets/"));
}

bool ChangeImageSetPath(TContext& context, const std::string& folder) {
  TEditor& editor = context.editor;
  std::string name = LastPathComponent(folder);
  if (name.empty()) return false;
  try {
    ChangeImageSet(editor, folder, name);
  } catch (const std::exception& failure) {
    context.dialogs.notify(failure.what(), true);
    return false;
  }
  context.dialogs.status("Switched to image set " + name);
  return true;
}

void ChangeImageSet(TEditor& editor, const std::string& folder, const std::string& name) {
  // Loaded aside first, so that a failure leaves the current set and look untouched.
  TImageSet set = LoadImageSetFolder(folder, name);
  Apply(editor, "Image Set", [&](TDocument& doc) {
    // The look must be built before the move on the next line empties set.
    doc.look = DefaultLook(set);
    doc.imageset = std::move(set);
  });
  ShowPartOfSet(editor.doc, editor.view, "");
}

void ReloadImageSet(TEditor& editor, const std::string& folder, const std::string& name) {
  TImageSet set = LoadImageSetFolder(folder, name);
  TLook look = DefaultLook(set);
  // Walks the new set's parts, so parts only the old look had drop out. A kept cell 5 survives in
  // a strip of six cells; with five, the part stays at its default.
  for (auto& [part, shown] : look) {
    TPartLook kept = PartLookOf(editor.doc.look, part);
    if (kept.cell < CellCount(set, part)) shown = kept;
  }
  Apply(editor, "Update from Drawing", [&](TDocument& doc) {
    doc.look = std::move(look);
    doc.imageset = std::move(set);
  });
  // The part picked stays picked when the new set still has it.
  ShowPartOfSet(editor.doc, editor.view, editor.view.part);
}
