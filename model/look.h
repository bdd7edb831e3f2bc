// Random looks, the same for the window's Random Look and for charmaker-export --random.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "model/document.h"

// splitmix64: a small generator that gives the same numbers on every machine. Advances state
// and returns the next number.
uint64_t NextRandom(uint64_t& state);

// look with a random cell for every part of set, drawn in the parts' name order, one number
// per part, so that a state gives the same look everywhere. Parts named in fixed keep their
// cell (their number is drawn all the same, so fixing a part leaves the others' cells as they
// were); tints are kept.
TLook RandomLook(const TLook& look, const TImageSet& set, const std::set<std::string>& fixed,
                 uint64_t& state);
