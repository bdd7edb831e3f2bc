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

std::string SaveFileOfTypesDialog(const std::string& title, const std::vector<TFileType>& types) {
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
}
}  // namespace

TDialogs ToolkitDialogs() {
  TDialogs dialogs;
  dialogs.openFile = [](const std::string& title, const std::string& folder) {
    return OpenFile(title, folder, QString());
  };
  dialogs.openTypedFile = [](const std::string& title, const std::string& folder,
                             const std::string& filterName, const std::string& extension) {
    return OpenFile(title, folder, QtText(filterName + " (*." + extension + ");;All Files (*)"));
  };
  dialogs.status = [](const std::string& text) { ShowStatusMessage(text); };
  dialogs.saveFileOfTypes = SaveFileOfTypesDialog;
  dialogs.saveFile = [](const std::string& title, const std::string& filterName,
                        const std::string& extension) {
    return SaveFileOfTypesDialog(title, {{filterName, extension}});
  };
  dialogs.saveFileIn = [](const std::string& title, const std::string& folder) {
    return PathBytes(
        QFileDialog::getSaveFileName(Owner(), QtText(title), StartFolder(folder), QString()));
  };
  dialogs.chooseFolder = [](const std::string& title, const std::string& folder) {
    QString chosen = QFileDialog::getExistingDirectory(Owner(), QtText(title), StartFolder(folder));
    return PathBytes(QDir::cleanPath(chosen));
  };
  dialogs.chooseColour = [](TRgb initial) -> std::optional<TRgb> {
    QColor chosen = QColorDialog::getColor(QColor(initial.r, initial.g, initial.b), Owner());
    if (!chosen.isValid()) return std::nullopt;
    return TRgb{uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())};
  };
  dialogs.askNumber = [](const std::string& title, const std::string& label, int32_t initial,
                         int32_t lowest, int32_t highest) -> std::optional<int32_t> {
    bool accepted = false;
    int value = QInputDialog::getInt(Owner(), QtText(title), QtText(label), initial, lowest,
                                     highest, 1, &accepted);
    if (!accepted) return std::nullopt;
    return std::clamp<int32_t>(value, lowest, highest);
  };
  dialogs.askText = [](const std::string& title, const std::string& label,
                       const std::string& initial) -> std::optional<std::string> {
    bool accepted = false;
    QString text = QInputDialog::getText(Owner(), QtText(title), QtText(label), QLineEdit::Normal,
                                         QtText(initial), &accepted);
    if (!accepted) return std::nullopt;
    return Utf8Text(text);
  };
  dialogs.notify = [](const std::string& text, bool serious) {
    QMessageBox box(Owner());
    ShowMessage(box, text, serious);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
  };
  dialogs.confirm = [](const std::string& text, bool serious) {
    QMessageBox box(Owner());
    ShowMessage(box, text, serious);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
  };
  dialogs.confirmReplace = [](const std::string& text) {
    return MakeReplaceQuestion(Owner(), text)->exec() == QMessageBox::Ok;
  };
  dialogs.openInDefaultProgram = [](const std::string& path) {
    QString file = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absoluteFilePath();
    return DesktopHasOpener(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
  };
  // Shown only when the work takes longer than half a second; its Cancel asks the work to
  // stop at the next step.
  dialogs.progress = [](int64_t done, int64_t total) {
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
  dialogs.finishProgress = [] { progressDialog.reset(); };
  dialogs.showShortcuts = RunShortcutsDialog;
  dialogs.crowdPreview = RunCrowdDialog;
  // The larger dialogs ask for colours and names through the simple ones above.
  const TDialogs asks = dialogs;
  dialogs.exportOptions = [asks](const TExportOptions& initial) {
    return RunExportOptionsDialog(initial, asks);
  };
  dialogs.lookRules = [asks](const TLookRules& initial, const std::vector<std::string>& parts,
                             const TPreviewLooks& preview) {
    return RunLookRulesDialog(initial, parts, preview, asks);
  };
  return dialogs;
}
