#include "ui/replace_question_qt.h"

#include "ui/gadget_qt.h"

std::unique_ptr<QMessageBox> MakeReplaceQuestion(QWidget* owner, const std::string& text) {
  auto box = std::make_unique<QMessageBox>(owner);
  box->setIcon(QMessageBox::Warning);
  // Names read from files must show as they are, never as markup.
  box->setTextFormat(Qt::PlainText);
  box->setText(QtText(text));
  box->setWindowFlag(Qt::WindowStaysOnTopHint);
  box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box->setDefaultButton(QMessageBox::Cancel);
  box->setEscapeButton(QMessageBox::Cancel);
  return box;
}
