// Frame edits on the shown animation: insert, delete, move and in-betweens. Each is one step
// of the history, made on a copy of the animation put in its place in the list (the frames
// themselves are shared, never changed). Handlers change state, never draw.
#pragma once

#include <cstdint>

#include "commands/context.h"

// Animation > Insert Frame: a copy of the shown frame right after it, which is then shown.
void InsertFrameCommand(TContext& context);
// Animation > Delete Frame: removes the shown frame and shows the one that took its place (the
// new last one after the last). The only frame stays: DeleteFrame's message shows in a box.
void DeleteFrameCommand(TContext& context);
// Animation > Move Frame Earlier (step -1) / Later (+1): the shown frame changes places with
// its neighbour and stays shown. At either end nothing changes.
void MoveFrameCommand(TContext& context, int32_t step);
// Animation > Insert In-betweens...: asks how many frames (1 to kMaxInbetweens) to put
// between the shown frame and the next (frame 0 after the last) and shows the first of them.
void InsertInbetweensCommand(TContext& context);
