// Numbers kept as text: the one rule that reads them back, and plain decimal writing.
//
// Texts are std::string holding one byte per character (a byte read from a file is the
// character with that code, 0..255). std::string compares bytes as unsigned values, so
// std::map<std::string, ...> enumerates keys in the program's order: by unsigned code,
// case-sensitive, a prefix before its extensions.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

using TTextMap = std::map<std::string, std::string>;

// Skips leading white space, takes one optional sign, then '%' binary, '$' hexadecimal or
// decimal digits up to the first non-digit. Builds the value in 32-bit two's complement
// (overflow wraps). No digits give 0.
int32_t TextToInt(std::string_view text);

// Plain decimal: '-' before negative values, no leading zeros, "0" for zero.
std::string IntToText(int32_t value);

// The value under key, or the empty text when the key is missing.
const std::string& TextAt(const TTextMap& map, const std::string& key);

// TextToInt of the value under key; a missing key reads as 0.
int32_t IntAt(const TTextMap& map, const std::string& key);
