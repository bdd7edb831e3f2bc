// The open requester takes a path typed with folders as typed, even after Qt's own dialog has
// put the bare name of the file it found into the field (as it does while such a path is
// typed), which made Enter fail and clear the field.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "gtest/gtest.h"
#include "tests/support/scratch.h"
#include "ui/open_dialog_qt.h"

namespace {
// Types text into field key by key, as the user does.
void Type(QLineEdit* field, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(field, &press);
  }
}
}  // namespace

TEST(OpenDialog, APathTypedWithFoldersIsTakenAsTyped) {
  TScratchDir root;
  const std::string file = root.Write("sub/deeper/art.ora", "x");
  root.Write("art.txt", "y");
  struct TCase {
    const char* typed;
    std::string chosen;
  } cases[] = {
      {"sub/deeper/art.ora", file},
      {"art.txt", root.path + "/art.txt"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    TOpenFileDialog dialog(nullptr, "Open", QString::fromStdString(root.path), "All Files (*)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    Type(field, c.typed);
    EXPECT_EQ(field->text().toStdString(), c.typed);
    field->setText("art.ora");  // what the dialog's list puts there
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen().toStdString(), c.chosen);
  }
}
