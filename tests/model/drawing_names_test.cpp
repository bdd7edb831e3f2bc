// Set names the import accepts, and the way notes show names.
#include "model/drawing_names.h"

#include "gtest/gtest.h"
#include "model/drawing_import.h"

// Bytes above 0x7f are not refused as such: c3 a9 passes, c2 85 does not. The row with a NUL
// states its length, 3, because a string made from the bare literal would stop after "a" and test
// another name.
TEST(DrawingNamesTest, SetNamesAreOneVisibleFolderName) {
  for (auto [name, good] : std::vector<std::pair<std::string, bool>>{
           {"knight", true},
           {"knight 2", true},
           {"ritter-\xc3\xa9", true},
           {"", false},
           {" ", false},
           {"\t ", false},
           {".", false},
           {"..", false},
           {".hidden", false},
           {".knight.charmaker-a1B2c3", false},
           {"a/b", false},
           {"a\nb", false},
           {"a\rb", false},
           {std::string("a\0b", 3), false},
           {"a\x7f", false},
           {"a\xc2\x85", false},  // U+0085, next line
       })
    EXPECT_EQ(IsSetName(name), good) << JoinNames({name});
}

// 999 is the last number without a comma and 1000 the first with one; 1234567 needs two.
TEST(DrawingNamesTest, ThousandsAreSeparated) {
  for (auto [number, text] : std::vector<std::pair<uint64_t, std::string>>{
           {0, "0"}, {999, "999"}, {1000, "1,000"}, {9980, "9,980"}, {1234567, "1,234,567"}})
    EXPECT_EQ(WithThousands(number), text);
}
