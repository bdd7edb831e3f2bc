// The export options dialog's frame size, layout, max size, Godot resource and previews, filled
// in by hand.
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include "gtest/gtest.h"
#include "ui/option_dialogs_qt.h"

TEST(ExportSizesDialogTest, FrameSizeLayoutAndMaxSizeShowAndReadBack) {
  TExportOptions initial;
  std::unique_ptr<QDialog> dialog = MakeExportOptionsDialog(initial, SilentDialogs());
  EXPECT_EQ(ReadExportOptionsDialog(*dialog, initial), initial);
  auto* frameSize = dialog->findChild<QSpinBox*>("frameSize");
  auto* layout = dialog->findChild<QComboBox*>("layout");
  auto* maxSize = dialog->findChild<QSpinBox*>("maxSize");
  ASSERT_TRUE(frameSize && layout && maxSize);
  // Automatic is the field's lowest step, and says so; the max size waits for the packed layout.
  EXPECT_EQ(frameSize->text().toStdString(), "Automatic (cell size \u00d7 zoom)");
  EXPECT_FALSE(maxSize->isEnabled());
  auto* atlas = dialog->findChild<QCheckBox*>("atlas");
  atlas->setChecked(false);
  layout->setCurrentIndex(int(TSheetKind::Packed));
  EXPECT_TRUE(maxSize->isEnabled());
  // A packed sheet is of no use without its atlas: packing turns the atlas on and keeps it on.
  EXPECT_TRUE(atlas->isChecked());
  EXPECT_FALSE(atlas->isEnabled());

  frameSize->setValue(64);
  maxSize->setValue(20000);  // kept to its range
  TExportOptions expected = initial;
  expected.frameSize = 64;
  expected.layout = TSheetKind::Packed;
  expected.maxSize = 8192;
  EXPECT_EQ(ReadExportOptionsDialog(*dialog, initial), expected);
  frameSize->setValue(0);  // below the smallest size: automatic again
  expected.frameSize = 0;
  EXPECT_EQ(ReadExportOptionsDialog(*dialog, initial), expected);

  dialog->findChild<QCheckBox*>("godot")->setChecked(true);
  dialog->findChild<QComboBox*>("preview")->setCurrentIndex(int(TPreviewKind::Webp));
  dialog->findChild<QCheckBox*>("smallPng")->setChecked(true);
  expected.godot = true;
  expected.preview = TPreviewKind::Webp;
  expected.png = TPngSize::Small;
  EXPECT_EQ(ReadExportOptionsDialog(*dialog, initial), expected);

  // A dialog opened on a packed sheet of a given size shows it.
  std::unique_ptr<QDialog> again = MakeExportOptionsDialog(expected, SilentDialogs());
  EXPECT_EQ(ReadExportOptionsDialog(*again, expected), expected);
  EXPECT_TRUE(again->findChild<QSpinBox*>("maxSize")->isEnabled());
}
