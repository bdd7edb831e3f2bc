// A fresh editor in place of a test's own, as a window starts with.
#pragma once

#include "commands/editor.h"

void ResetEditor(TEditor& editor);
