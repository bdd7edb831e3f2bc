// Names in a drawing as the import's notes show them and as its cell groups are read: a layer
// or group name comes from any paint program, so it may hold control characters, and a drawing
// may hold thousands of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The names quoted and joined by ", ", each control character shown as \xNN (C1 ones as
// \u00NN) so that a note stays on its line; past shown names, "..., and 9,980 more".
std::string JoinNames(const std::vector<std::string>& names, size_t shown = 10);

// Whether the UTF-8 name holds a control character (U+0001..U+001F, U+007F..U+009F).
bool HoldsControlCharacter(const std::string& name);

// A whole number with a comma between thousands: 9980 -> "9,980".
std::string WithThousands(uint64_t number);

// What a group name that CellOfGroup (model/drawing_layers.h) does not read says about cells: a
// group named almost as a cell group
// ("Cell 1", "cell1", "cell 1 ", "cell_2") is not one, and one naming a cell past those a strip
// holds ("cell 1000") cannot be cut.
enum class TCellName { Other, Almost, PastLast };
TCellName ClassifyCellName(const std::string& name, int32_t lastcell);
