/*
 * Checks the conversions between text and numbers, the order in which part names are kept, and
 * their conversion to UTF-8 and back. TextToInt accepts loose input and ParseWholeNumber is
 * strict.
 */
#include "model/text.h"

#include "gtest/gtest.h"
#include "model/document.h"

// After leading white space and a sign, $ starts hexadecimal and % binary. Reading stops at the
// first character that is no digit of that base, so %102 is binary 10, or 2, and no digits give 0.
// Larger values wrap modulo 2^32: 4294967297 becomes 1.
TEST(TextToInt, ReadsEveryFormOfStoredNumber) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"12", 12},
      {" 12", 12},
      {"\t\n\v\f\r 12", 12},
      {"12px", 12},
      {"+7", 7},
      {"-7", -7},
      {"$1F", 31},
      {"$1f", 31},
      {"-$10", -16},
      {"%101", 5},
      {"%102", 2},
      {"$", 0},
      {"%", 0},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"+", 0},
      {"   ", 0},
      {"3 ", 3},
      {"03", 3},
      {"- 5", 0},
      {"$G", 0},
      {"4 cells", 4},
      {"x", 0},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", INT32_MIN},
      {"4294967297", 1},
      {"$FFFFFFFF", -1},
      {"$100000001", 1},
      {"%11111111111111111111111111111111", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToInt(c.text), c.expected) << "text '" << c.text << "'";
  }
}

TEST(IntToText, WritesPlainDecimal) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(16), "16");
  EXPECT_EQ(IntToText(-3), "-3");
  // The magnitude of INT32_MIN does not fit in an int32_t, so simply negating it would overflow.
  EXPECT_EQ(IntToText(INT32_MIN), "-2147483648");
}

TEST(PartNames, OrderByUnsignedCodeWithPrefixFirst) {
  TLook look;
  // Byte E9 is 233 unsigned and sorts after the letters; as a signed char it would be negative and
  // come first.
  for (const char* key : {"arm2", "arm", "Zeta", "head", "Head", "\xE9t\xE9", ""}) look[key] = {};
  std::vector<std::string> keys;
  for (const auto& [key, value] : look) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"", "Head", "Zeta", "arm", "arm2", "head", "\xE9t\xE9"}));
}

// Signs, spaces, prefixes and trailing characters are refused, as are numbers over the maximum or
// too long for 32 bits.
TEST(ParseWholeNumber, TakesPlainDigitsWithinTheRangeOnly) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {{"0", 0},
               {"255", 255},
               {"256", std::nullopt},
               {"", std::nullopt},
               {"-1", std::nullopt},
               {"+1", std::nullopt},
               {" 1", std::nullopt},
               {"1x", std::nullopt},
               {"$10", std::nullopt},
               {"99999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseWholeNumber(c.text, 0, 255), c.value) << c.text;
}

TEST(PartNames, ShownAsUtf8OneCodePointPerByte) {
  // Byte EB stands for code point U+00EB, which UTF-8 writes as C3 AB.
  EXPECT_EQ(NameToUtf8(TPartName("zo\xEB")), "zo\xC3\xAB");
  std::string back;
  EXPECT_TRUE(NameFromUtf8("zo\xC3\xAB", back));
  EXPECT_EQ(back, "zo\xEB");
}
