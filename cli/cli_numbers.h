// The command-line programs' one check of a number option.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>

// Accepts plain decimal numbers within lowest..highest only: no sign, spaces, hex or exponent,
// which the library's own conversion would let through. The message names the range.
CLI::Validator WholeNumber(int32_t lowest, int32_t highest);
