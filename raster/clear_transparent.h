// Clearing a drawing surface to transparent, for pictures drawn over nothing (an export with
// a transparent background). Beside draw.h's Clear, which always fills with an opaque colour.
#pragma once

struct TSurface;

// Fills the whole surface with (0, 0, 0, 0). Images drawn over it then keep their own alpha,
// which ReadPixels gives back unpremultiplied.
void ClearTransparent(TSurface& surface);
