// What pose and frame edits share: listed animations are never changed, so an edit puts a
// changed copy of the shown animation in its place in the list and shows that.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct TAnim;

// The list position of View.anim in Doc.animations; -1 when none is shown or the shown one has
// left the list (it still plays, but an edit would have nowhere to go).
int32_t ShownAnimPosition();
// The index of View.frame among View.anim's frames, -1 when it is none of them.
int32_t ShownFrameIndex();
// ShownAnimPosition, or -1 after telling the user in the status bar why the shown animation
// cannot be edited.
int32_t EditableAnimPosition();

// Puts edited, a changed copy of the animation at list position, in its place and shows its
// frame at index frame: records action first unless it is empty (the later steps of one drag
// are part of the step its start recorded), gives edited a new version (it differs from its
// file), and points View.anim and View.frame at it.
void ShowEditedAnim(int32_t position, std::shared_ptr<TAnim> edited, int32_t frame,
                    const std::string& action);
