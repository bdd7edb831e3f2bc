// Numbers kept as text: the one rule that reads them back, and plain decimal writing.
//
// Names are std::string holding one byte per character (a byte read from a file is the
// character with that code, 0..255). std::string compares bytes as unsigned values, so
// std::map<std::string, ...> enumerates keys in the program's order: by unsigned code,
// case-sensitive, a prefix before its extensions. Everything shown is UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Skips leading white space, takes one optional sign, then '%' binary, '$' hexadecimal or
// decimal digits up to the first non-digit. Builds the value in 32-bit two's complement
// (overflow wraps). No digits give 0.
int32_t TextToInt(std::string_view text);

// Plain decimal: '-' before negative values, no leading zeros, "0" for zero.
std::string IntToText(int32_t value);

// A whole decimal number within lowest..highest written plainly (digits only: no sign,
// spaces, hexadecimal or exponent), or nothing. The one reader of numbers that a user types:
// the command line, the export options.
std::optional<int32_t> ParseWholeNumber(std::string_view text, int32_t lowest, int32_t highest);

// Names from setinfo and animation files (part and joint names) hold one character per byte
// (U+0000..U+00FF), while file and animation names are UTF-8 already. The part name is a type
// of its own here, so that only a part name can be converted and a file name never is twice.
struct TPartName {
  explicit TPartName(const std::string& name) : bytes(name) {}
  const std::string& bytes;
};

// A part name shown or written as text: UTF-8, every byte as the code point of its value.
std::string NameToUtf8(TPartName name);
// And back: false when a code point lies above U+00FF or the text is not UTF-8.
bool NameFromUtf8(const std::string& utf8, std::string& name);
