/*
 * Finds where the shown animation and frame sit in the document, and swaps an edited copy into
 * that place. Lookups compare pointers, not names or contents, so document and view must be moved
 * to the copy together.
 */
#include "commands/anim_edit.h"

#include "commands/history.h"
#include "model/dialogs.h"

int32_t ShownAnimPosition(const TDocument& doc, const TView& view) {
  if (!view.anim) return -1;
  for (size_t k = 0; k < doc.animations.size(); ++k) {
    if (doc.animations[k] == view.anim) return int32_t(k);
  }
  return -1;
}

int32_t ShownFrameIndex(const TView& view) {
  if (!view.anim || !view.frame) return -1;
  const auto& frames = view.anim->framelist;
  const int32_t n = view.frame->num;
  // num is only a shortcut, believed when that slot holds this very frame; otherwise the scan
  // below decides.
  if (n >= 0 && size_t(n) < frames.size() && frames[size_t(n)] == view.frame) return n;
  for (size_t k = 0; k < frames.size(); ++k) {
    if (frames[k] == view.frame) return int32_t(k);
  }
  return -1;
}

int32_t EditableAnimPosition(const TContext& context) {
  const TEditor& editor = context.editor;
  const int32_t position = ShownAnimPosition(editor.doc, editor.view);
  if (position < 0 || ShownFrameIndex(editor.view) < 0) {
    context.dialogs.status("Only a frame of an animation in the list can be edited.");
    return -1;
  }
  return position;
}

void ShowEditedAnim(TEditor& editor, int32_t position, std::shared_ptr<TAnim> edited, int32_t frame,
                    const std::string& action) {
  edited->version = NewAnimVersion(editor.versions);
  auto edit = [&](TDocument& doc) { doc.animations[size_t(position)] = edited; };
  if (action.empty()) {
    Amend(editor, edit);
  } else {
    Apply(editor, action, edit);
  }
  TView& view = editor.view;
  // The move comes after the edit has run, because the lambda reads edited by reference.
  view.anim = std::move(edited);
  // frame must be an index into the copy's framelist.
  view.frame = view.anim->framelist[size_t(frame)];
  RequestCanvasRedraw(view);
}
