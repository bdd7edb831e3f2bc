/*
 * Lets a typed path that names an existing file end the dialog at once, and hands anything else to
 * QFileDialog's own accept.
 */
#include "ui/open_dialog_qt.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

TOpenFileDialog::TOpenFileDialog(QWidget* owner, const QString& title, const QString& folder,
                                 const QString& filter)
    : QFileDialog(owner, title, folder, filter) {
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  // Only the user's own edits: the dialog's rewrites of the field come through setText.
  if (auto* field = findChild<QLineEdit*>("fileNameEdit"))
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { typed = text; });
}

QString TOpenFileDialog::Chosen() const {
  if (!chosen.isEmpty()) return chosen;
  return result() == QDialog::Accepted && !selectedFiles().isEmpty() ? selectedFiles().first()
                                                                     : QString();
}

void TOpenFileDialog::accept() {
  if (!typed.isEmpty()) {
    // filePath keeps an absolute path and puts a relative one under the folder shown: sub/a.png
    // typed in /home gives /home/sub/a.png.
    QFileInfo info(QDir(directory()).filePath(typed));
    if (info.isFile()) {
      chosen = info.absoluteFilePath();
      // QDialog's accept, because QFileDialog's would look the field up again.
      QDialog::accept();
      return;
    }
  }
  QFileDialog::accept();
}
