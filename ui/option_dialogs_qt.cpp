/*
 * Builds the export options dialog from the table of option rows, reads its fields back into
 * options, and runs both it and the shortcuts dialog modally. Building gives the fields object
 * names and reading finds them by the same names, so between the two steps the widgets hold the
 * only copy of the user's choices. The background and its colour are not table rows and have a
 * line of their own. A field added on one side needs its counterpart on the other, as the lookups
 * expect to find what they name.
 */
#include "ui/option_dialogs_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "model/export_option_table.h"
#include "ui/gadget_qt.h"

namespace {

// The custom colour travels in the swatch's palette, the one place the dialog shows it.
void ShowColour(QFrame* swatch, TRgb colour) {
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, QColor(colour.r, colour.g, colour.b));
  swatch->setPalette(palette);
}

TRgb ShownColour(QFrame* swatch) {
  QColor c = swatch->palette().color(QPalette::Window);
  return {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())};
}

// A row's field, named by the row and showing value; added to form with its label.
void AddField(QFormLayout* form, const TOptionRow& row, int32_t value) {
  // The field is made without a parent; addRow gives it to the form's widget, which then owns it
  // and lets findChild reach it.
  switch (row.control) {
    case TOptionControl::Spin: {
      auto* field = new QSpinBox;
      field->setObjectName(row.dialogName);
      field->setSuffix(row.suffix);
      if (row.automatic) {
        // Its lowest step, one below the smallest number, reads as automatic (0).
        field->setRange(row.lowest - 1, row.highest);
        // With lowest 16, the range starts at 15: a value of 0 is shown as 15, and FieldValue
        // turns 15 back into 0.
        field->setValue(value == 0 ? row.lowest - 1 : value);
        // Qt shows this text instead of the number while the field is at its minimum.
        field->setSpecialValueText(QtText(row.automaticLabel));
      } else {
        // The range goes first because setValue clamps to it: under QSpinBox's initial 0 to 99, a
        // value of 512 would become 99.
        field->setRange(row.lowest, row.highest);
        field->setValue(value);
      }
      form->addRow(QtText(row.label), field);
      return;
    }
    case TOptionControl::Check: {
      auto* field = new QCheckBox(QtText(row.label));
      field->setObjectName(row.dialogName);
      field->setChecked(value == 1);
      form->addRow(field);
      return;
    }
    case TOptionControl::Combo: {
      auto* field = new QComboBox;
      field->setObjectName(row.dialogName);
      // A combo row's value is the index of its entry, so the order of items carries meaning.
      for (const char* item : row.items) field->addItem(QtText(item));
      field->setCurrentIndex(value);
      form->addRow(QtText(row.label), field);
      return;
    }
  }
}

// What a row's field holds now, as the row's value.
int32_t FieldValue(QDialog& dialog, const TOptionRow& row) {
  switch (row.control) {
    case TOptionControl::Spin: {
      const int32_t value = dialog.findChild<QSpinBox*>(row.dialogName)->value();
      // Only an automatic field can stand below lowest, on the extra step that AddField gave it.
      return row.automatic && value < row.lowest ? 0 : value;
    }
    case TOptionControl::Check:
      return dialog.findChild<QCheckBox*>(row.dialogName)->isChecked() ? 1 : 0;
    case TOptionControl::Combo:
      return dialog.findChild<QComboBox*>(row.dialogName)->currentIndex();
  }
  return 0;
}

// The rows in the dialog's order.
std::vector<const TOptionRow*> DialogRows() {
  std::vector<const TOptionRow*> rows;
  for (const TOptionRow& row : ExportOptionRows()) rows.push_back(&row);
  // Stable, so rows with the same dialogPlace keep their order in the table.
  std::stable_sort(rows.begin(), rows.end(), [](const TOptionRow* a, const TOptionRow* b) {
    return a->dialogPlace < b->dialogPlace;
  });
  return rows;
}

// The layout's bearing on the others: the max size bounds a packed sheet only, and a packed
// sheet says where its frames lie only in its atlas, so packing keeps the atlas on.
void FollowLayout(QDialog& dialog) {
  auto* layout = dialog.findChild<QComboBox*>(ExportOptionRow("layout").dialogName);
  auto* maxSize = dialog.findChild<QSpinBox*>(ExportOptionRow("maxSize").dialogName);
  auto* atlas = dialog.findChild<QCheckBox*>(ExportOptionRow("atlas").dialogName);
  auto follow = [layout, maxSize, atlas] {
    // Compares an index with an enum value, so the layout row's items must stand in the order of
    // TSheetKind.
    const bool packed = layout->currentIndex() == int(TSheetKind::Packed);
    maxSize->setEnabled(packed);
    // Leaving the packed layout enables the box again but keeps it checked; its earlier state is
    // not remembered.
    if (packed) atlas->setChecked(true);
    atlas->setEnabled(!packed);
  };
  // Run once by hand, since the signal comes only with a change and the dialog may open on the
  // packed layout.
  follow();
  QObject::connect(layout, &QComboBox::currentIndexChanged, atlas, follow);
}

QWidget* BackdropRow(const TExportOptions& initial,
                     const std::function<std::optional<TRgb>(TRgb)>& chooseColour) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* backdrop = new QComboBox;
  backdrop->setObjectName("backdrop");
  // In the order of TBackground.
  backdrop->addItems({"Magenta", "Transparent", "Colour"});
  backdrop->setCurrentIndex(int(initial.background));
  auto* swatch = new QFrame;
  swatch->setObjectName("swatch");
  swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Without this the frame would not paint its Window colour, and the swatch would show nothing of
  // it.
  swatch->setAutoFillBackground(true);
  swatch->setFixedSize(24, 24);
  // Set for every kind of background, so the stored colour survives a visit to the dialog that
  // leaves it unused.
  ShowColour(swatch, {initial.red, initial.green, initial.blue});
  auto* choose = new QPushButton("Choose...");
  choose->setObjectName("chooseColour");
  choose->setEnabled(initial.background == TBackground::Colour);
  QObject::connect(backdrop, &QComboBox::currentIndexChanged, choose,
                   [choose](int index) { choose->setEnabled(index == int(TBackground::Colour)); });
  // The lambda keeps its own copy of chooseColour, because the button outlives this call. An empty
  // answer leaves the swatch as it was.
  QObject::connect(choose, &QPushButton::clicked, swatch, [swatch, chooseColour] {
    if (std::optional<TRgb> chosen = chooseColour(ShownColour(swatch))) {
      ShowColour(swatch, *chosen);
    }
  });
  layout->addWidget(backdrop, 1);
  layout->addWidget(swatch);
  layout->addWidget(choose);
  return row;
}
}  // namespace

std::unique_ptr<QDialog> MakeExportOptionsDialog(const TExportOptions& initial,
                                                 const TDialogs& asks) {
  auto dialog = std::make_unique<QDialog>(QApplication::activeWindow());
  dialog->setWindowTitle("Export Options");
  auto* form = new QFormLayout(dialog.get());
  form->addRow("Background:", BackdropRow(initial, asks.chooseColour));
  for (const TOptionRow* row : DialogRows()) AddField(form, *row, row->field.get(initial));
  // Looks up fields by name, so it must come after the loop that adds them.
  FollowLayout(*dialog);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
  form->addRow(buttons);
  return dialog;
}

TExportOptions ReadExportOptionsDialog(QDialog& dialog, const TExportOptions& initial) {
  // Starting from initial keeps the value of any option that has no field here.
  TExportOptions options = initial;
  options.background = TBackground(dialog.findChild<QComboBox*>("backdrop")->currentIndex());
  TRgb colour = ShownColour(dialog.findChild<QFrame*>("swatch"));
  options.red = colour.r;
  options.green = colour.g;
  options.blue = colour.b;
  // Disabled fields are read too, so the max size is kept even when the layout does not use it.
  for (const TOptionRow& row : ExportOptionRows()) row.field.set(options, FieldValue(dialog, row));
  return options;
}

std::optional<TExportOptions> RunExportOptionsDialog(const TExportOptions& initial,
                                                     const TDialogs& asks) {
  std::unique_ptr<QDialog> dialog = MakeExportOptionsDialog(initial, asks);
  // Escape and closing the window also end here, as both reject the dialog.
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return ReadExportOptionsDialog(*dialog, initial);
}

void RunShortcutsDialog(const std::vector<TShortcutRow>& rows) {
  QDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle("Keyboard Shortcuts");
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  for (const auto& [action, keys] : rows) {
    auto* text = new QLabel(QtText(keys));
    // A QLabel otherwise guesses whether its text is markup.
    text->setTextFormat(Qt::PlainText);
    form->addRow(QtText(action), text);
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // The Close button has the reject role, so its click arrives as rejected.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.exec();
}
