// Replacing an image set is asked with Cancel as the default button: Enter keeps the set.
#include <QPushButton>

#include "gtest/gtest.h"
#include "ui/replace_question_qt.h"

TEST(ReplaceQuestion, CancelIsTheDefaultAndTheEscape) {
  auto box = MakeReplaceQuestion(nullptr, "Image set 'knight' exists. Replace it?");
  EXPECT_EQ(box->text().toStdString(), "Image set 'knight' exists. Replace it?");
  EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
  EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));
  EXPECT_NE(box->button(QMessageBox::Ok), nullptr);
}
