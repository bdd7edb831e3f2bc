// Random looks, the same for the window's Random Look and for charmaker-export --random.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/look_rules.h"

// splitmix64: a small generator that gives the same numbers on every machine. Advances state
// and returns the next number.
uint64_t NextRandom(uint64_t& state);

// The parts a random look keeps as the look has them.
struct TFixedParts {
  std::set<std::string> cells;  // keep their cell; their cell group takes it too
  std::set<std::string> tints;  // keep their tint; their tint group takes it too
};

// look with a random cell for every part of set, following rules. The numbers are drawn in a
// fixed order so that a state gives the same look everywhere: one per part in the parts' name
// order (as without rules), then one per cell group, then one per tint group, in the rules'
// order, each taken modulo its range. Numbers are drawn for fixed parts all the same, so fixing
// a part leaves the others as they were.
//
// A part in no cell group takes its own number below its cell count. A cell group's parts all
// take the group's number, below the smallest cell count among them, or the cell of its first
// fixed part (a part whose strip is too short for that cell keeps its own number). A tint group's
// parts all take one colour of its palette, or the tint of its first fixed part. A part in no
// tint group keeps its tint. Parts the set lacks, and parts an earlier group of the same kind
// named, are skipped.
TLook RandomLook(const TLook& look, const TImageSet& set, const TLookRules& rules,
                 const TFixedParts& fixed, uint64_t& state);

// count looks drawn one after another with RandomLook from seed: the window's Random Look, from
// the same seed and rules, makes the first of them.
std::vector<TLook> RandomLooks(const TLook& look, const TImageSet& set, const TLookRules& rules,
                               const TFixedParts& fixed, int32_t count, uint64_t seed);

// The same without rules: a random cell for every part, tints kept.
TLook RandomLook(const TLook& look, const TImageSet& set, const std::set<std::string>& fixed,
                 uint64_t& state);

// The rules random looks of set follow: those of its rules file (model/look_rules.h), or none.
// notes gets, in order, what the user should be told: why a broken file was refused (random
// looks then pick every part on its own) and the parts the rules name that set lacks.
TLookRules RulesForRandomLooks(const TImageSet& set, std::vector<std::string>& notes);
