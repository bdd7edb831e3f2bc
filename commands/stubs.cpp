// Temporary definitions until the commands land; each owner deletes its part.
#include <memory>
#include <string>

#include "commands/animations.h"
#include "commands/appearance.h"
#include "commands/export.h"
#include "commands/imagesets.h"

void ChangeImageSetCommand() {}
void ChangeImageSet(const std::string&, const std::string&) {}
void ExportCommand() {}
