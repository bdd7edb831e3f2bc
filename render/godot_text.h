// Pieces of Godot 4's text formats (.tres, .tscn) shared by the writers: strings quoted as
// Godot's parser reads them back, and numbers as Godot writes them.
#pragma once

#include <cstddef>
#include <string>

// The length of the UTF-8 sequence starting at text[at], or 0 when the bytes there are not
// one well-formed sequence (overlong, surrogate, beyond U+10FFFF, cut).
size_t Utf8Sequence(const std::string& text, size_t at);
// Whether text is all well-formed UTF-8.
bool IsUtf8(const std::string& text);

// A quoted string as Godot's parser reads it: backslash and quote escaped, control characters
// as escapes so that a name never breaks a line of the file. A byte that is not UTF-8 is
// written as U+FFFD.
std::string Quoted(const std::string& text);

// A float as Godot writes one: the shortest text that reads back as the same double, with
// ".0" after a whole number so that it stays a float.
std::string FloatText(double value);

// value rounded to decimals places, without trailing zeros ("0.5", "-12", "3.142"): short
// keys for values whose finer digits no pixel shows.
std::string RoundedText(double value, int decimals);
