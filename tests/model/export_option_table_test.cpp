// The option table's promise: a row is enough for an option to reach character files, the
// command line's text and the range check.
#include "model/export_option_table.h"
#include "errors/errors.h"
#include "gtest/gtest.h"
#include "model/character_file.h"

namespace {
// A value of row's option other than the default, within its range.
int32_t OtherValue(const TOptionRow& row) {
  const int32_t standard = row.field.get(TExportOptions{});
  switch (row.kind) {
    case TOptionKind::Number:
      return standard == row.highest ? row.lowest : row.highest;
    case TOptionKind::Switch:
      return standard ? 0 : 1;
    case TOptionKind::Choice:
      return standard == 0 ? int32_t(row.words.size()) - 1 : 0;
  }
  return 0;
}
}  // namespace

TEST(ExportOptionTableTest, EveryOptionReadsBackFromACharacterFileAndOnTheCommandLineText) {
  for (const TOptionRow& row : ExportOptionRows()) {
    SCOPED_TRACE(row.key);
    TCharacterFile character;
    character.imageset = "sets/default";
    character.animations = {"anims/default"};
    const int32_t value = OtherValue(row);
    row.field.set(character.options, value);
    EXPECT_EQ(row.field.get(character.options), value);
    EXPECT_EQ(ParseCharacterFile(FormatCharacterFile(character, "c.character"), "c.character"),
              character);
    EXPECT_NO_THROW(CheckExportOptions(character.options));
    if (row.kind != TOptionKind::Switch) {
      EXPECT_EQ(ParseOptionText(row, OptionText(row, value)), value);
    }
  }
}

TEST(ExportOptionTableTest, NumbersOutsideTheirRangeAreRefusedByName) {
  for (const TOptionRow& row : ExportOptionRows()) {
    if (row.kind != TOptionKind::Number) continue;
    SCOPED_TRACE(row.key);
    TExportOptions options;
    row.field.set(options, row.highest + 1);
    try {
      CheckExportOptions(options);
      ADD_FAILURE() << "accepted";
    } catch (const EMessage& e) {
      EXPECT_EQ(std::string(e.what()).rfind("The " + std::string(row.what) + " must be ", 0), 0u)
          << e.what();
    }
    EXPECT_FALSE(ParseOptionText(row, std::to_string(row.highest + 1)));
    // Automatic is its word, never the number 0.
    EXPECT_EQ(ParseOptionText(row, "0").has_value(), row.lowest == 0);
    if (row.automatic) {
      EXPECT_EQ(ParseOptionText(row, row.automatic), 0);
    }
  }
}
