// Which part of the set the view shows, after the set or the document changed under it: by
// switching sets, opening a character, and undoing or redoing either.
#pragma once

#include <string>

#include "commands/editor.h"

// The view shows part of the document's image set, or the set's first part when it has no
// such part (none when it has no parts).
void ShowPartOfSet(const TDocument& doc, TView& view, const std::string& part);
