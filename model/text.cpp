/*
 * Converts between text and integers, and between names of one byte per character and UTF-8.
 * TextToInt takes the digits it finds and stops, while ParseWholeNumber and NameFromUtf8 refuse
 * text that does not fit entirely.
 */
#include "model/text.h"

namespace {
int DigitValue(char c, int base) {
  int v;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  else
    return -1;
  // A digit too large for the base ends the number: %102 stops at the 2 and gives 2.
  return v < base ? v : -1;
}
}  // namespace

int32_t TextToInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i == text.size()) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return 0;
  // The sign comes before the base mark: -$1F gives -(1 * 16 + 15) = -31.
  int base = 10;
  if (text[i] == '%') {
    base = 2;
    ++i;
  } else if (text[i] == '$') {
    base = 16;
    ++i;
  }
  uint32_t value = 0;  // unsigned, so that overflow wraps without undefined behaviour
  for (; i < text.size(); ++i) {
    int digit = DigitValue(text[i], base);
    if (digit < 0) break;
    value = value * uint32_t(base) + uint32_t(digit);
  }
  return int32_t(negative ? 0u - value : value);
}

std::string IntToText(int32_t value) {
  return std::to_string(value);
}

std::optional<int32_t> ParseWholeNumber(std::string_view text, int32_t lowest, int32_t highest) {
  // Ten digits fit easily in 64 bits, so the sum cannot overflow; longer text is refused, even
  // with leading zeros.
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < lowest || value > highest) return std::nullopt;
  return int32_t(value);
}

std::string NameToUtf8(TPartName name) {
  std::string utf8;
  for (char c : name.bytes) {
    auto byte = uint8_t(c);
    if (byte < 0x80) {
      utf8.push_back(c);
    } else {
      // Byte E9 becomes C3 A9: its top two bits go into the first byte, the lower six into the
      // second.
      utf8.push_back(char(0xC0 | (byte >> 6)));
      utf8.push_back(char(0x80 | (byte & 0x3F)));
    }
  }
  return utf8;
}

// On false, name keeps the characters decoded before the bad byte, so use it only on true.
bool NameFromUtf8(const std::string& utf8, std::string& name) {
  name.clear();
  for (size_t i = 0; i < utf8.size(); ++i) {
    auto byte = uint8_t(utf8[i]);
    if (byte < 0x80) {
      name.push_back(char(byte));
      continue;
    }
    // U+0080..U+00FF are the two-byte forms led by C2 and C3.
    if ((byte != 0xC2 && byte != 0xC3) || i + 1 >= utf8.size()) return false;
    auto next = uint8_t(utf8[++i]);
    if ((next & 0xC0) != 0x80) return false;
    name.push_back(char(((byte & 0x03) << 6) | (next & 0x3F)));
  }
  return true;
}
