// What pose and frame edits share: listed animations are never changed, so an edit puts a
// changed copy of the shown animation in its place in the list and shows that.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/context.h"

struct TAnim;

// The list position of the view's animation in the document's list; -1 when none is shown or
// the shown one has left the list (it still plays, but an edit would have nowhere to go).
int32_t ShownAnimPosition(const TDocument& doc, const TView& view);
// The index of the view's frame among its animation's frames, -1 when it is none of them.
int32_t ShownFrameIndex(const TView& view);
// ShownAnimPosition, or -1 after telling the user in the status bar why the shown animation
// cannot be edited.
int32_t EditableAnimPosition(const TContext& context);

// Puts edited, a changed copy of the animation at list position, in its place and shows its
// frame at index frame: records action first unless it is empty (the later steps of one drag
// are part of the step its start recorded), gives edited a new version (it differs from its
// file), and points the view's animation and frame at it.
void ShowEditedAnim(TEditor& editor, int32_t position, std::shared_ptr<TAnim> edited, int32_t frame,
                    const std::string& action);
