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

#include "ui/gadget_qt.h"

namespace {
using TBackdrop = TExportChoices::TBackdrop;
using TLayout = TExportChoices::TLayout;

// The fields of the export options dialog, found again by their object names.
struct TOptionFields {
  QComboBox* backdrop;
  QPushButton* chooseColour;
  QFrame* swatch;
  QSpinBox* padding;
  QSpinBox* frameMs;
  QCheckBox* split;
  QCheckBox* atlas;
  QSpinBox* frameSize;
  QComboBox* layout;
  QSpinBox* maxSize;
  QCheckBox* godot;
  QComboBox* preview;
  QCheckBox* smallPng;
};

TOptionFields Fields(QDialog& dialog) {
  return {dialog.findChild<QComboBox*>("backdrop"), dialog.findChild<QPushButton*>("chooseColour"),
          dialog.findChild<QFrame*>("swatch"),      dialog.findChild<QSpinBox*>("padding"),
          dialog.findChild<QSpinBox*>("frameMs"),   dialog.findChild<QCheckBox*>("split"),
          dialog.findChild<QCheckBox*>("atlas"),    dialog.findChild<QSpinBox*>("frameSize"),
          dialog.findChild<QComboBox*>("layout"),   dialog.findChild<QSpinBox*>("maxSize"),
          dialog.findChild<QCheckBox*>("godot"),    dialog.findChild<QComboBox*>("preview"),
          dialog.findChild<QCheckBox*>("smallPng")};
}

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

QSpinBox* NumberField(const char* name, int32_t lowest, int32_t highest, int32_t value,
                      const char* suffix) {
  auto* field = new QSpinBox;
  field->setObjectName(name);
  field->setRange(lowest, highest);
  field->setValue(value);
  field->setSuffix(suffix);
  return field;
}

// The frame size field: its lowest step, one below the smallest size, reads "Automatic".
QSpinBox* FrameSizeField(const TExportChoices& initial) {
  QSpinBox* field =
      NumberField("frameSize", initial.frameSizeMin - 1, initial.frameSizeMax,
                  initial.frameSize == 0 ? initial.frameSizeMin - 1 : initial.frameSize, " px");
  field->setSpecialValueText("Automatic (cell size \u00d7 zoom)");
  return field;
}

QComboBox* LayoutField(const TExportChoices& initial, QSpinBox* maxSize) {
  auto* layout = new QComboBox;
  layout->setObjectName("layout");
  // In the order of TLayout.
  layout->addItems({"Rows (one row per animation)", "Packed (trimmed, repeats stored once)"});
  layout->setCurrentIndex(int(initial.layout));
  // The max size bounds a packed sheet only.
  maxSize->setEnabled(initial.layout == TLayout::Packed);
  QObject::connect(layout, &QComboBox::currentIndexChanged, maxSize,
                   [maxSize](int index) { maxSize->setEnabled(index == int(TLayout::Packed)); });
  return layout;
}

QWidget* BackdropRow(const TExportChoices& initial) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* backdrop = new QComboBox;
  backdrop->setObjectName("backdrop");
  // In the order of TBackdrop.
  backdrop->addItems({"Magenta", "Transparent", "Colour"});
  backdrop->setCurrentIndex(int(initial.backdrop));
  auto* swatch = new QFrame;
  swatch->setObjectName("swatch");
  swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  swatch->setAutoFillBackground(true);
  swatch->setFixedSize(24, 24);
  ShowColour(swatch, initial.colour);
  auto* choose = new QPushButton("Choose...");
  choose->setObjectName("chooseColour");
  choose->setEnabled(initial.backdrop == TBackdrop::Colour);
  QObject::connect(backdrop, &QComboBox::currentIndexChanged, choose,
                   [choose](int index) { choose->setEnabled(index == int(TBackdrop::Colour)); });
  QObject::connect(choose, &QPushButton::clicked, swatch, [swatch] {
    if (std::optional<TRgb> chosen = Dialogs.chooseColor(ShownColour(swatch))) {
      ShowColour(swatch, *chosen);
    }
  });
  layout->addWidget(backdrop, 1);
  layout->addWidget(swatch);
  layout->addWidget(choose);
  return row;
}
}  // namespace

std::unique_ptr<QDialog> MakeExportOptionsDialog(const TExportChoices& initial) {
  auto dialog = std::make_unique<QDialog>(QApplication::activeWindow());
  dialog->setWindowTitle("Export Options");
  auto* form = new QFormLayout(dialog.get());
  form->addRow("Background:", BackdropRow(initial));
  form->addRow("Padding:", NumberField("padding", 0, initial.paddingMax, initial.padding, " px"));
  form->addRow("Frame duration:", NumberField("frameMs", initial.frameMsMin, initial.frameMsMax,
                                              initial.frameMs, " ms"));
  form->addRow("Frame size:", FrameSizeField(initial));
  QSpinBox* maxSize =
      NumberField("maxSize", initial.maxSizeMin, initial.maxSizeMax, initial.maxSize, " px");
  form->addRow("Layout:", LayoutField(initial, maxSize));
  form->addRow("Max size:", maxSize);
  auto* split = new QCheckBox("One sheet per animation");
  split->setObjectName("split");
  split->setChecked(initial.split);
  form->addRow(split);
  auto* atlas = new QCheckBox("Write the atlas (.json) beside each sheet");
  atlas->setObjectName("atlas");
  atlas->setChecked(initial.atlas);
  form->addRow(atlas);
  auto* godot = new QCheckBox("Godot sprite frames (.tres) beside each sheet");
  godot->setObjectName("godot");
  godot->setChecked(initial.godot);
  form->addRow(godot);
  auto* preview = new QComboBox;
  preview->setObjectName("preview");
  // In the order of TPreview.
  preview->addItems({"None", "GIF", "WebP"});
  preview->setCurrentIndex(int(initial.preview));
  form->addRow("Animated previews:", preview);
  auto* smallPng = new QCheckBox("Smallest PNG (slower to write)");
  smallPng->setObjectName("smallPng");
  smallPng->setChecked(initial.smallPng);
  form->addRow(smallPng);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
  form->addRow(buttons);
  // The ranges go back out unchanged; the caller's record keeps its own.
  dialog->setProperty("paddingMax", initial.paddingMax);
  dialog->setProperty("frameMsMin", initial.frameMsMin);
  dialog->setProperty("frameMsMax", initial.frameMsMax);
  dialog->setProperty("frameSizeMin", initial.frameSizeMin);
  dialog->setProperty("frameSizeMax", initial.frameSizeMax);
  dialog->setProperty("maxSizeMin", initial.maxSizeMin);
  dialog->setProperty("maxSizeMax", initial.maxSizeMax);
  return dialog;
}

TExportChoices ReadExportOptionsDialog(QDialog& dialog) {
  TOptionFields f = Fields(dialog);
  TExportChoices choices;
  choices.backdrop = TBackdrop(f.backdrop->currentIndex());
  choices.colour = ShownColour(f.swatch);
  choices.padding = f.padding->value();
  choices.paddingMax = dialog.property("paddingMax").toInt();
  choices.frameMs = f.frameMs->value();
  choices.frameMsMin = dialog.property("frameMsMin").toInt();
  choices.frameMsMax = dialog.property("frameMsMax").toInt();
  choices.split = f.split->isChecked();
  choices.atlas = f.atlas->isChecked();
  choices.frameSizeMin = dialog.property("frameSizeMin").toInt();
  choices.frameSizeMax = dialog.property("frameSizeMax").toInt();
  choices.frameSize = f.frameSize->value() < choices.frameSizeMin ? 0 : f.frameSize->value();
  choices.layout = TLayout(f.layout->currentIndex());
  choices.maxSize = f.maxSize->value();
  choices.maxSizeMin = dialog.property("maxSizeMin").toInt();
  choices.maxSizeMax = dialog.property("maxSizeMax").toInt();
  choices.godot = f.godot->isChecked();
  choices.preview = TExportChoices::TPreview(f.preview->currentIndex());
  choices.smallPng = f.smallPng->isChecked();
  return choices;
}

std::optional<TExportChoices> RunExportOptionsDialog(const TExportChoices& initial) {
  std::unique_ptr<QDialog> dialog = MakeExportOptionsDialog(initial);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return ReadExportOptionsDialog(*dialog);
}

void RunShortcutsDialog(const std::vector<TShortcutRow>& rows) {
  QDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle("Keyboard Shortcuts");
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  for (const auto& [action, keys] : rows) {
    auto* text = new QLabel(QtText(keys));
    text->setTextFormat(Qt::PlainText);
    form->addRow(QtText(action), text);
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.exec();
}
