// Temporary definitions until the commands land; each owner deletes its part.
#include <memory>
#include <string>

#include "commands/animations.h"
#include "commands/appearance.h"
#include "commands/export.h"
#include "commands/imagesets.h"

void ExportCommand() {}
