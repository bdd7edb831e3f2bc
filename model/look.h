// Whole-look steps, shared by the window's commands and by command-line batches.
#pragma once

#include <cstdint>

#include "model/records.h"

// splitmix64: a small generator that gives the same numbers on every machine. Advances state
// and returns the next number.
uint64_t NextRandom(uint64_t& state);

// Gives every part of cellCounts (part -> cell count as decimal text) a random cell within
// 0 .. count - 1, drawn in the parts' key order, so a state gives the same look everywhere.
// Tints are kept; a part counting no cell is left alone.
void RandomizeCells(TCharacter& character, const TTextMap& cellCounts, uint64_t& state);

// Every part of parts (the keys) at cell 0 and untinted (255, 255, 255), as a new character
// shows them; entries under other names are dropped.
void DefaultLook(TCharacter& character, const TTextMap& parts);
