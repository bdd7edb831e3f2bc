#include "model/state.h"

#include "model/anim_versions.h"
#include "model/controls.h"

TDocument Doc;
TView View;

void ResetState() {
  Doc = {};
  View = {};
  ForgetWrittenAnims();
  ResetControls();
}

void SetFrame(int32_t n) {
  if (!View.anim || View.anim->framelist.empty()) return;
  int32_t count = int32_t(View.anim->framelist.size());
  if (n > count - 1) n %= count;
  if (n < 0) n = count - 1;
  View.frame = View.anim->framelist[size_t(n)];
}
