/*
 * Selects the view's frame by number: of 5 frames, 7 gives 2, -3 gives 4.
 */
#include "model/state.h"

void SetFrame(TView& view, int32_t n) {
  if (!view.anim || view.anim->framelist.empty()) return;
  int32_t count = int32_t(view.anim->framelist.size());
  if (n > count - 1) n %= count;
  if (n < 0) n = count - 1;
  view.frame = view.anim->framelist[size_t(n)];
}
