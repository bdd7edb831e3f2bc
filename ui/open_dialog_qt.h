// Inside ui/ and its tests only: the open requester. Qt's own file dialog (used where the
// desktop offers none) selects, while a path with folders is typed, the file it names in its
// list, and puts that file's bare name into the field; Enter then looks for the bare name in the
// folder shown and fails, clearing the field. This one takes the path as the user typed it when
// it names a file.
#pragma once

#include <QFileDialog>

class TOpenFileDialog : public QFileDialog {
 public:
  // title, the folder it opens in, and the name filters as QFileDialog takes them.
  TOpenFileDialog(QWidget* owner, const QString& title, const QString& folder,
                  const QString& filter);
  // The file accepted, absolute; empty before.
  QString Chosen() const;
  void accept() override;

 private:
  QString typed;   // the field's text as the user last typed it
  QString chosen;  // set on accept when typed names a file
};
