/*
 * Turns strings and numbers into text for Godot's parser. Quoted and IsUtf8 both step through a
 * string by the lengths Utf8Sequence returns; where it returns 0, Quoted writes a replacement and
 * goes on, while IsUtf8 gives up. The numbers go through std::to_chars, in full precision in
 * FloatText and cut to fixed decimals in RoundedText.
 */
#include "render/godot_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

// at must lie inside text, since the lead byte is read before any length check.
size_t Utf8Sequence(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return uint8_t(text[i]); };
  const uint8_t lead = byte(at);
  // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so they get 0,
  // as does a stray continuation byte.
  size_t length = lead < 0x80                    ? 1
                  : lead >= 0xC2 && lead <= 0xDF ? 2
                  : (lead & 0xF0) == 0xE0        ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
  const uint8_t second = length > 1 ? byte(at + 1) : 0x80;
  if (lead == 0xE0 && second < 0xA0) return 0;
  if (lead == 0xED && second > 0x9F) return 0;
  if (lead == 0xF0 && second < 0x90) return 0;
  if (lead == 0xF4 && second > 0x8F) return 0;
  return length;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (size_t at = 0; at < text.size();) {
    const uint8_t c = uint8_t(text[at]);
    const size_t length = Utf8Sequence(text, at);
    if (length == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
      // Only one byte is skipped, so a valid character right after a broken one is kept.
      ++at;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out.append(text, at, length);
    }
    at += length;
  }
  return out + "\"";
}

std::string FloatText(double value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string text(buffer, end);
  // 25 becomes "25.0"; "12.5" and "1e+30" already read as floats.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

bool IsUtf8(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8Sequence(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// Halves round away from zero, so 2.5 at 0 decimals gives "3".
std::string RoundedText(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0"
  char buffer[400];               // a double's largest fixed form has 309 digits before the point
  // to_chars, not printf: the window's locale may write a decimal comma.
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals)
          .ptr;
  std::string text(buffer, end);
  // Without a point the zeros are significant: "100" must not become "1".
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}
