#include "commands/look.h"

void RandomLookCommand() {}
void ResetLookCommand() {}
