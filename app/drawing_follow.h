// The window's watch on the drawing the current image set was made from (ui/file_watch.h):
// kept on the set's drawing after every event, so that whatever made the set current (New
// Image Set from Drawing, F5, Change Image Set, opening a character, Undo) starts it.
#pragma once

struct TContext;

// Watches the drawing commands/drawing_watch.h names for the context's editor, or none. Reads the
// set's source file again only when the set or the watch's switch changed since the last call.
void FollowDrawing(const TContext& context);
