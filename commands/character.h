// Character files: opening, starting and saving the whole document (image set, look,
// animation list, zoom, export options). Handlers change state, never draw.
#pragma once

#include <string>

#include "commands/context.h"

// True when the current character may be replaced: it has no unsaved changes, or the user
// agrees to lose them when asked "Character has not been saved. <question>?", as the exit
// procedure asks; and the same for listed animations with unsaved edits
// (MayDropUnsavedAnimations).
bool MayReplaceCharacter(const TContext& context,
                         const std::string& question = "Open another character");
// File > Open Character...: asks first when the character has unsaved changes, then for a
// .character file, and opens it with OpenCharacterPath.
void OpenCharacterCommand(TContext& context);
// Opens the character file at path, all or nothing: on any failure a serious box names the
// file and the reason and nothing changes. Does not ask about unsaved changes (callers do).
// The opened character starts a fresh history and is its saved point. Returns whether it
// opened.
bool OpenCharacterPath(TContext& context, const std::string& path);
// File > New Character: asks first when the character has unsaved changes, then starts the
// start-up character (image set default, animation default, every part at cell 0, untinted)
// with a fresh history. A load failure is shown in a serious box and changes nothing.
void NewCharacterCommand(TContext& context);
// File > Save Character: saves to the document's path, or asks for a path as Save As when the
// character has none yet. While the list holds an animation made here that has no file yet
// (New Animation), a serious box says "Animation 'untitled' has no file yet. Save it with Save
// Animation As... first." and nothing is saved; the same for Save Character As.
void SaveCharacterCommand(TContext& context);
// File > Save Character As...: asks for a path and saves there.
void SaveCharacterAsCommand(TContext& context);

// Puts doc in the editor in place of the current document: the list shows its animations, the
// first one plays from its first frame (none when it has no frames: painting then draws no
// character), the part list shows the first part of its set, and a fresh history starts with
// doc as the saved point. The view's speed is kept.
void ShowNewDocument(TEditor& editor, TDocument doc);
