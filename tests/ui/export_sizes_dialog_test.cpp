// The export options dialog's frame size, layout, max size, Godot resource and previews, filled
// in by hand.
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include "gtest/gtest.h"
#include "ui/option_dialogs_qt.h"

using TLayout = TExportChoices::TLayout;

TEST(ExportSizesDialogTest, FrameSizeLayoutAndMaxSizeShowAndReadBack) {
  TExportChoices initial;
  std::unique_ptr<QDialog> dialog = MakeExportOptionsDialog(initial);
  EXPECT_EQ(ReadExportOptionsDialog(*dialog), initial);
  auto* frameSize = dialog->findChild<QSpinBox*>("frameSize");
  auto* layout = dialog->findChild<QComboBox*>("layout");
  auto* maxSize = dialog->findChild<QSpinBox*>("maxSize");
  ASSERT_TRUE(frameSize && layout && maxSize);
  // Automatic is the field's lowest step, and says so; the max size waits for the packed layout.
  EXPECT_EQ(frameSize->text().toStdString(), "Automatic (cell size \u00d7 zoom)");
  EXPECT_FALSE(maxSize->isEnabled());
  layout->setCurrentIndex(int(TLayout::Packed));
  EXPECT_TRUE(maxSize->isEnabled());

  frameSize->setValue(64);
  maxSize->setValue(20000);  // kept to its range
  TExportChoices expected = initial;
  expected.frameSize = 64;
  expected.layout = TLayout::Packed;
  expected.maxSize = 8192;
  EXPECT_EQ(ReadExportOptionsDialog(*dialog), expected);
  frameSize->setValue(0);  // below the smallest size: automatic again
  expected.frameSize = 0;
  EXPECT_EQ(ReadExportOptionsDialog(*dialog), expected);

  dialog->findChild<QCheckBox*>("godot")->setChecked(true);
  dialog->findChild<QComboBox*>("preview")->setCurrentIndex(int(TExportChoices::TPreview::Webp));
  dialog->findChild<QCheckBox*>("smallPng")->setChecked(true);
  expected.godot = true;
  expected.preview = TExportChoices::TPreview::Webp;
  expected.smallPng = true;
  EXPECT_EQ(ReadExportOptionsDialog(*dialog), expected);

  // A dialog opened on a packed sheet of a given size shows it.
  std::unique_ptr<QDialog> again = MakeExportOptionsDialog(expected);
  EXPECT_EQ(ReadExportOptionsDialog(*again), expected);
  EXPECT_TRUE(again->findChild<QSpinBox*>("maxSize")->isEnabled());
}
