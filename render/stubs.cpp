// Temporary definitions until the renderer lands; each owner deletes its part.
#include "model/records.h"

void TCharacter::Export(const std::string&) {}
