/*
 * Makes names fit for one-line notes and recognises near misses of cell group names. JoinNames
 * quotes the names and passes each through Shown, which escapes the same characters that
 * HoldsControlCharacter looks for, so a change to one test belongs in the other too.
 */
#include "model/drawing_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

std::string WithThousands(uint64_t number) {
  std::string digits = std::to_string(number), text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // With 9980, three digits remain at i = 1, which puts the comma after the 9.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

namespace {
std::string Shown(const std::string& name) {
  std::string text;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    char escape[8];
    if (c < 0x20 || c == 0x7f) {
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      text += escape;
    } else if (c == 0xc2 && i + 1 < name.size() &&
               static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(name[i + 1]) <= 0x9f) {
      // In UTF-8, U+0080 to U+009F are the byte 0xc2 and then the code itself; ++i steps over that
      // second byte.
      std::snprintf(escape, sizeof escape, "\\u00%02x", static_cast<unsigned char>(name[++i]));
      text += escape;
    } else {
      text += char(c);
    }
  }
  return text;
}
}  // namespace

std::string JoinNames(const std::vector<std::string>& names, size_t shown) {
  std::string text;
  for (size_t i = 0; i < names.size() && i < shown; ++i)
    text += (text.empty() ? "'" : ", '") + Shown(names[i]) + "'";
  if (names.size() > shown) text += ", ... and " + WithThousands(names.size() - shown) + " more";
  return text;
}

bool HoldsControlCharacter(const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    // Where char is signed, a byte from 0x80 up would be negative and pass for a control
    // character.
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f) return true;
    if (c == 0xc2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(name[i + 1]) <= 0x9f)
      return true;
  }
  return false;
}

TCellName ClassifyCellName(const std::string& name, int32_t lastcell) {
  // "cell" and a number, whatever the case, spaces and joining marks around them.
  std::string plain;
  // The marks are dropped wherever they stand, so "Cell_#07" reads as cell07 and "cell 1.000" as
  // cell1000.
  for (unsigned char c : name)
    if (!std::isspace(c) && c != '_' && c != '-' && c != '#' && c != '.')
      plain += char(std::tolower(c));
  if (plain.size() <= 4 || plain.compare(0, 4, "cell") != 0) return TCellName::Other;
  uint64_t number = 0;
  for (size_t i = 4; i < plain.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(plain[i]))) return TCellName::Other;
    // Held at 2^40 so that a long run of digits cannot overflow; that is still past any lastcell.
    number = std::min<uint64_t>(number * 10 + uint64_t(plain[i] - '0'), uint64_t(1) << 40);
  }
  return number > uint64_t(lastcell) ? TCellName::PastLast : TCellName::Almost;
}
