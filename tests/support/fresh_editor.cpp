#include "tests/support/fresh_editor.h"

// Out of line: assigned where the tests' fixtures are inlined, GCC takes the temporary's
// empty maps for uninitialised.
void ResetEditor(TEditor& editor) {
  editor = {};
}
