#include "commands/editor.h"

#include <memory>

void ResetEditor(TEditor& editor) {
  // Made anew in place rather than assigned from a temporary: GCC 12 takes a temporary
  // editor's empty maps for uninitialised where the assignment is inlined (-Wmaybe-uninitialized
  // under the sanitizers), a false alarm that would fail the build.
  std::destroy_at(&editor);
  std::construct_at(&editor);
}
