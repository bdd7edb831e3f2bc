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
  QCheckBox* sceneSteps;
};

TOptionFields Fields(QDialog& dialog) {
  return {dialog.findChild<QComboBox*>("backdrop"), dialog.findChild<QPushButton*>("chooseColour"),
          dialog.findChild<QFrame*>("swatch"),      dialog.findChild<QSpinBox*>("padding"),
          dialog.findChild<QSpinBox*>("frameMs"),   dialog.findChild<QCheckBox*>("split"),
          dialog.findChild<QCheckBox*>("atlas"),    dialog.findChild<QSpinBox*>("frameSize"),
          dialog.findChild<QComboBox*>("layout"),   dialog.findChild<QSpinBox*>("maxSize"),
          dialog.findChild<QCheckBox*>("godot"),    dialog.findChild<QComboBox*>("preview"),
          dialog.findChild<QCheckBox*>("smallPng"), dialog.findChild<QCheckBox*>("sceneSteps")};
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
QSpinBox* FrameSizeField(const TExportOptions& initial) {
  QSpinBox* field =
      NumberField("frameSize", kMinFrameSide - 1, kMaxFrameSide,
                  initial.frameSize == 0 ? kMinFrameSide - 1 : initial.frameSize, " px");
  field->setSpecialValueText("Automatic (cell size \u00d7 zoom)");
  return field;
}

QComboBox* LayoutField(const TExportOptions& initial, QSpinBox* maxSize) {
  auto* layout = new QComboBox;
  layout->setObjectName("layout");
  // In the order of TSheetKind.
  layout->addItems({"Rows (one row per animation)", "Packed (trimmed, repeats stored once)"});
  layout->setCurrentIndex(int(initial.layout));
  // The max size bounds a packed sheet only.
  maxSize->setEnabled(initial.layout == TSheetKind::Packed);
  QObject::connect(layout, &QComboBox::currentIndexChanged, maxSize,
                   [maxSize](int index) { maxSize->setEnabled(index == int(TSheetKind::Packed)); });
  return layout;
}

QWidget* BackdropRow(const TExportOptions& initial) {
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
  swatch->setAutoFillBackground(true);
  swatch->setFixedSize(24, 24);
  ShowColour(swatch, {initial.red, initial.green, initial.blue});
  auto* choose = new QPushButton("Choose...");
  choose->setObjectName("chooseColour");
  choose->setEnabled(initial.background == TBackground::Colour);
  QObject::connect(backdrop, &QComboBox::currentIndexChanged, choose,
                   [choose](int index) { choose->setEnabled(index == int(TBackground::Colour)); });
  QObject::connect(choose, &QPushButton::clicked, swatch, [swatch] {
    if (std::optional<TRgb> chosen = Dialogs.chooseColour(ShownColour(swatch))) {
      ShowColour(swatch, *chosen);
    }
  });
  layout->addWidget(backdrop, 1);
  layout->addWidget(swatch);
  layout->addWidget(choose);
  return row;
}
}  // namespace

std::unique_ptr<QDialog> MakeExportOptionsDialog(const TExportOptions& initial) {
  auto dialog = std::make_unique<QDialog>(QApplication::activeWindow());
  dialog->setWindowTitle("Export Options");
  auto* form = new QFormLayout(dialog.get());
  form->addRow("Background:", BackdropRow(initial));
  form->addRow("Padding:", NumberField("padding", 0, kMaxPadding, initial.padding, " px"));
  form->addRow("Frame duration:",
               NumberField("frameMs", kMinFrameMs, kMaxFrameMs, initial.frameMs, " ms"));
  form->addRow("Frame size:", FrameSizeField(initial));
  QSpinBox* maxSize = NumberField("maxSize", kMinFrameSide, kMaxSheetSide, initial.maxSize, " px");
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
  // A packed sheet says where its frames lie only in its atlas, so packing keeps it on.
  auto* layout = dialog->findChild<QComboBox*>("layout");
  auto followLayout = [atlas, layout] {
    const bool packed = layout->currentIndex() == int(TSheetKind::Packed);
    if (packed) atlas->setChecked(true);
    atlas->setEnabled(!packed);
  };
  followLayout();
  QObject::connect(layout, &QComboBox::currentIndexChanged, atlas, followLayout);
  auto* godot = new QCheckBox("Godot sprite frames (.tres) beside each sheet");
  godot->setObjectName("godot");
  godot->setChecked(initial.godot);
  form->addRow(godot);
  auto* preview = new QComboBox;
  preview->setObjectName("preview");
  // In the order of TPreviewKind.
  preview->addItems({"None", "GIF", "WebP"});
  preview->setCurrentIndex(int(initial.preview));
  form->addRow("Animated previews:", preview);
  auto* smallPng = new QCheckBox("Smallest PNG (slower to write)");
  smallPng->setObjectName("smallPng");
  smallPng->setChecked(initial.png == TPngSize::Small);
  form->addRow(smallPng);
  auto* sceneSteps =
      new QCheckBox("Godot scene: hold each frame (no smooth motion between frames)");
  sceneSteps->setObjectName("sceneSteps");
  sceneSteps->setChecked(initial.sceneSteps);
  form->addRow(sceneSteps);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
  form->addRow(buttons);
  return dialog;
}

TExportOptions ReadExportOptionsDialog(QDialog& dialog, const TExportOptions& initial) {
  TOptionFields f = Fields(dialog);
  TExportOptions options = initial;
  options.background = TBackground(f.backdrop->currentIndex());
  TRgb colour = ShownColour(f.swatch);
  options.red = colour.r;
  options.green = colour.g;
  options.blue = colour.b;
  options.padding = f.padding->value();
  options.frameMs = f.frameMs->value();
  options.split = f.split->isChecked();
  options.atlas = f.atlas->isChecked();
  options.frameSize = f.frameSize->value() < kMinFrameSide ? 0 : f.frameSize->value();
  options.layout = TSheetKind(f.layout->currentIndex());
  options.maxSize = f.maxSize->value();
  options.godot = f.godot->isChecked();
  options.preview = TPreviewKind(f.preview->currentIndex());
  options.png = f.smallPng->isChecked() ? TPngSize::Small : TPngSize::Normal;
  options.sceneSteps = f.sceneSteps->isChecked();
  return options;
}

std::optional<TExportOptions> RunExportOptionsDialog(const TExportOptions& initial) {
  std::unique_ptr<QDialog> dialog = MakeExportOptionsDialog(initial);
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
    text->setTextFormat(Qt::PlainText);
    form->addRow(QtText(action), text);
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.exec();
}
