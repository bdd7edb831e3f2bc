// Temporary definitions until the renderer lands; each owner deletes its part.
#include "model/records.h"
#include "render/canvas.h"

void DrawJoint(const TImageStrip*, const TJoint&, int32_t) {}
void DrawBackground() {}
void PaintCanvas() {}
void TCharacter::Draw() const {}
