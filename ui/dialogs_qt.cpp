// The real requesters and message boxes: modal Qt dialogs over the active window.
//
// Paths travel as the file system's own bytes (QFile::encodeName), so that any name the
// user picks opens the very file picked. Texts from the program are UTF-8.
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QProgressDialog>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "model/dialogs.h"
#include "ui/gadget_qt.h"
#include "ui/gui.h"
#include "ui/look_dialogs_qt.h"
#include "ui/open_dialog_qt.h"
#include "ui/option_dialogs_qt.h"
#include "ui/replace_question_qt.h"

namespace {
std::string PathBytes(const QString& path) {
  return path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
}

QString StartFolder(const std::string& folder) {
  return QFileInfo(QFile::decodeName(QByteArray::fromStdString(folder))).absoluteFilePath();
}

QWidget* Owner() {
  return QApplication::activeWindow();
}

void ShowMessage(QMessageBox& box, const std::string& text, bool serious) {
  box.setIcon(serious ? QMessageBox::Warning : QMessageBox::Information);
  // Names read from files must show as they are, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(QtText(text));
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

// A path typed with folders is taken as typed (ui/open_dialog_qt.h).
std::string OpenFile(const std::string& title, const std::string& folder, const QString& filter) {
  TOpenFileDialog dialog(Owner(), QtText(title), StartFolder(folder), filter);
  if (dialog.exec() != QDialog::Accepted) return std::string();
  return PathBytes(dialog.Chosen());
}

// Whether the desktop names a program for file's type. On freedesktop systems Qt hands the
// file to xdg-open and reports success once it has started, even when xdg-open then finds no
// program, so xdg-mime is asked first; where it cannot answer, openUrl's own answer stands.
bool DesktopHasOpener(const QString& file) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  QProcess query;
  query.start("xdg-mime", {"query", "default", QMimeDatabase().mimeTypeForFile(file).name()});
  if (!query.waitForFinished(3000)) {
    query.kill();
    query.waitForFinished(1000);
    return true;
  }
  if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return true;
  return !query.readAllStandardOutput().trimmed().isEmpty();
#else
  (void)file;
  return true;
#endif
}

std::unique_ptr<QProgressDialog> progressDialog;
}  // namespace

void UseToolkitDialogs() {
  Dialogs.openFile = [](const std::string& title, const std::string& folder) {
    return OpenFile(title, folder, QString());
  };
  Dialogs.openTypedFile = [](const std::string& title, const std::string& folder,
                             const std::string& filterName, const std::string& extension) {
    return OpenFile(title, folder, QtText(filterName + " (*." + extension + ");;All Files (*)"));
  };
  Dialogs.status = [](const std::string& text) { ShowStatusMessage(text); };
  Dialogs.saveFileOfTypes = [](const std::string& title, const std::vector<TFileType>& types) {
    QFileDialog dialog(Owner(), QtText(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const TFileType& type : types) {
      filters << QtText(type.name + " (*." + type.extension + ")");
    }
    dialog.setNameFilters(filters);
    // A name typed without an extension gets the chosen filter's.
    auto suffixOf = [filters, types](const QString& filter) {
      const qsizetype at = filters.indexOf(filter);
      return at < 0 ? QString() : QtText(types[size_t(at)].extension);
    };
    if (!types.empty()) dialog.setDefaultSuffix(QtText(types.front().extension));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::string();
    }
    return PathBytes(dialog.selectedFiles().first());
  };
  Dialogs.saveFile = [](const std::string& title, const std::string& filterName,
                        const std::string& extension) {
    return Dialogs.saveFileOfTypes(title, {{filterName, extension}});
  };
  Dialogs.saveFileIn = [](const std::string& title, const std::string& folder) {
    return PathBytes(
        QFileDialog::getSaveFileName(Owner(), QtText(title), StartFolder(folder), QString()));
  };
  Dialogs.chooseFolder = [](const std::string& title, const std::string& folder) {
    QString chosen = QFileDialog::getExistingDirectory(Owner(), QtText(title), StartFolder(folder));
    return PathBytes(QDir::cleanPath(chosen));
  };
  Dialogs.chooseColour = [](TRgb initial) -> std::optional<TRgb> {
    QColor chosen = QColorDialog::getColor(QColor(initial.r, initial.g, initial.b), Owner());
    if (!chosen.isValid()) return std::nullopt;
    return TRgb{uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())};
  };
  Dialogs.askNumber = [](const std::string& title, const std::string& label, int32_t initial,
                         int32_t lowest, int32_t highest) -> std::optional<int32_t> {
    bool accepted = false;
    int value = QInputDialog::getInt(Owner(), QtText(title), QtText(label), initial, lowest,
                                     highest, 1, &accepted);
    if (!accepted) return std::nullopt;
    return std::clamp<int32_t>(value, lowest, highest);
  };
  Dialogs.askText = [](const std::string& title, const std::string& label,
                       const std::string& initial) -> std::optional<std::string> {
    bool accepted = false;
    QString text = QInputDialog::getText(Owner(), QtText(title), QtText(label), QLineEdit::Normal,
                                         QtText(initial), &accepted);
    if (!accepted) return std::nullopt;
    return Utf8Text(text);
  };
  Dialogs.notify = [](const std::string& text, bool serious) {
    QMessageBox box(Owner());
    ShowMessage(box, text, serious);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
  };
  Dialogs.confirm = [](const std::string& text, bool serious) {
    QMessageBox box(Owner());
    ShowMessage(box, text, serious);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
  };
  Dialogs.confirmReplace = [](const std::string& text) {
    return MakeReplaceQuestion(Owner(), text)->exec() == QMessageBox::Ok;
  };
  Dialogs.openInDefaultProgram = [](const std::string& path) {
    QString file = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absoluteFilePath();
    return DesktopHasOpener(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
  };
  // Shown only when the work takes longer than half a second; its Cancel asks the work to
  // stop at the next step.
  Dialogs.progress = [](int64_t done, int64_t total) {
    constexpr int steps = 1000;
    if (!progressDialog) {
      progressDialog =
          std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancel"), 0, steps, Owner());
      progressDialog->setWindowModality(Qt::ApplicationModal);
      progressDialog->setMinimumDuration(500);
      progressDialog->setAutoClose(false);
      progressDialog->setAutoReset(false);
      progressDialog->setValue(0);
    }
    int value = total > 0 ? int(std::clamp<int64_t>(done, 0, total) * steps / total) : 0;
    progressDialog->setValue(value);
    return !progressDialog->wasCanceled();
  };
  Dialogs.finishProgress = [] { progressDialog.reset(); };
  Dialogs.exportOptions = RunExportOptionsDialog;
  Dialogs.showShortcuts = RunShortcutsDialog;
  Dialogs.crowdPreview = RunCrowdDialog;
  Dialogs.lookRules = RunLookRulesDialog;
}
