// The real export options dialog, filled in by hand without running it modally.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include "gtest/gtest.h"
#include "model/export_option_table.h"
#include "ui/option_dialogs_qt.h"

namespace {
struct OptionDialogsTest : testing::Test {
  TDialogs asks = SilentDialogs();  // the requesters the dialogs ask through
};
}  // namespace

TEST_F(OptionDialogsTest, TheDialogShowsTheOptionsAndReadsBackWhatTheUserSets) {
  TExportOptions initial{TBackground::Transparent, 10, 20, 30, 4, 250, false, true};
  std::vector<TRgb> opened;
  asks.chooseColour = [&opened](TRgb initial) {
    opened.push_back(initial);
    return std::optional<TRgb>(TRgb{200, 100, 50});
  };
  std::unique_ptr<QDialog> dialog = MakeExportOptionsDialog(initial, asks);
  EXPECT_EQ(ReadExportOptionsDialog(*dialog, initial), initial);

  auto* backdrop = dialog->findChild<QComboBox*>("backdrop");
  auto* choose = dialog->findChild<QPushButton*>("chooseColour");
  auto* padding = dialog->findChild<QSpinBox*>("padding");
  auto* frameMs = dialog->findChild<QSpinBox*>("frameMs");
  ASSERT_TRUE(backdrop && choose && padding && frameMs);
  // The colour chooser serves only a custom colour, and opens with the one shown.
  EXPECT_FALSE(choose->isEnabled());
  backdrop->setCurrentIndex(int(TBackground::Colour));
  EXPECT_TRUE(choose->isEnabled());
  choose->click();
  EXPECT_EQ(opened, std::vector<TRgb>{TRgb(10, 20, 30)});
  // The fields keep to their ranges.
  padding->setValue(99);
  frameMs->setValue(0);
  dialog->findChild<QCheckBox*>("split")->setChecked(true);
  dialog->findChild<QCheckBox*>("atlas")->setChecked(false);

  TExportOptions expected{TBackground::Colour, 200, 100, 50, 64, 1, true, false};
  EXPECT_EQ(ReadExportOptionsDialog(*dialog, initial), expected);
}

// Every option of the table has its field, which shows a value other than the default and
// reads it back.
TEST_F(OptionDialogsTest, EveryOptionOfTheTableHasItsField) {
  for (const TOptionRow& row : ExportOptionRows()) {
    SCOPED_TRACE(row.key);
    TExportOptions initial;
    const int32_t standard = row.field.get(initial);
    row.field.set(initial, row.kind == TOptionKind::Number
                               ? (standard == row.lowest ? row.highest : row.lowest)
                               : (standard == 0 ? 1 : 0));
    std::unique_ptr<QDialog> dialog = MakeExportOptionsDialog(initial, asks);
    EXPECT_EQ(ReadExportOptionsDialog(*dialog, TExportOptions{}), initial);
  }
}
