// Animation files from the window: saving the shown animation, saving it under another name,
// starting a new one, and what is not saved yet (model/anim_versions.h). Handlers change
// state, never draw.
#pragma once

#include <string>
#include <vector>

#include "commands/context.h"

struct TAnim;

// The name of an animation that has no file yet.
constexpr const char* kUntitledAnim = "untitled";

// Animation > Save Animation: writes the shown animation to its own file, atomically; one
// without a file yet asks for one as Save Animation As. A failure shows in a serious box and
// leaves the file as it was.
void SaveAnimationCommand(TContext& context);
// Animation > Save Animation As...: asks for a file (starting in animations/), writes the shown
// animation there, and its list entry then names that file (an undoable "Animation File" step
// when that changes the entry).
void SaveAnimationAsCommand(TContext& context);
// Animation > New Animation: a one-frame animation from a copy of the shown frame, named
// kUntitledAnim until saved, added to the list ("New Animation"), selected and shown.
void NewAnimationCommand(TEditor& editor);

// What the animation list shows for anim: its name, with "*" after it while it has edits its
// file does not hold.
std::string AnimListText(const TAnimVersions& versions, const TAnim& anim);
// The names of the listed animations with unsaved edits, in list order, each once.
std::vector<std::string> UnsavedAnimationNames(const TEditor& editor);
// True when no listed animation has unsaved edits, or the user agrees to lose them when asked
// "Animation 'run' has not been saved. <question>?" ("Animations 'run', 'jump' have not been
// saved. ..." for several).
bool MayDropUnsavedAnimations(const TContext& context, const std::string& question);
