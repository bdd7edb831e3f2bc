// Clearing the drawing target to transparent, for pictures drawn over nothing (an export with
// a transparent background). Beside draw.h's Clear, which always fills with an opaque colour.
#pragma once

// Fills the whole target with (0, 0, 0, 0). Images drawn over it then keep their own alpha,
// which ReadPixels gives back unpremultiplied. No target: nothing happens.
void ClearTransparent();
