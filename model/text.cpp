#include "model/text.h"

namespace {
int DigitValue(char c, int base) {
  int v;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  else return -1;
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

std::string IntToText(int32_t value) { return std::to_string(value); }

const std::string& TextAt(const TTextMap& map, const std::string& key) {
  static const std::string empty;
  auto it = map.find(key);
  return it == map.end() ? empty : it->second;
}

int32_t IntAt(const TTextMap& map, const std::string& key) { return TextToInt(TextAt(map, key)); }
