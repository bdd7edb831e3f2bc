// Image Set > Palettes and Outfits: the set's look rules as palettes of swatches and groups of
// tick boxes, with a preview of a few random looks that follows every change. The rules live in
// a record the dialog holds; each change edits it and builds the controls again from it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <set>

#include "model/text.h"
#include "ui/gadget_qt.h"
#include "ui/look_dialogs_qt.h"

namespace {
constexpr int kPreviewSide = 120;    // pixels: each preview look at most
constexpr int kGroupHeadWidth = 96;  // pixels: a group's palette or name before its parts

// What the dialog edits, kept on a child object so that ReadLookRulesDialog finds it.
struct TRulesState : QObject {
  // The working copy that the controls edit. It can hold groups with no part ticked; they stay on
  // screen and are dropped from the copy ReadLookRulesDialog returns.
  TLookRules rules;
  std::vector<std::string> parts;       // the set's, then those only the rules name
  // Read through operator[], which inserts 0 for a missing key, so a palette nobody has clicked in
  // starts with its first swatch selected.
  std::map<std::string, int> selected;  // palette -> selected swatch
  TPreviewLooks preview;
  TDialogs asks;                    // the colour and name requesters
  QWidget* body = nullptr;          // rebuilt from rules
  QHBoxLayout* pictures = nullptr;  // the preview row
  // Holds nothing but body, so Rebuild can swap the body at index 0 while the preview box and the
  // OK and Cancel buttons stay as they are.
  QVBoxLayout* bodyLayout = nullptr;
};

// TRulesState declares no Q_OBJECT, so it is looked up by object name as a plain QObject and then
// cast. The dialog must come from MakeLookRulesDialog, which sets that name.
TRulesState* StateOf(QDialog& dialog) {
  return static_cast<TRulesState*>(dialog.findChild<QObject*>("rulesState"));
}

// Serves both the tick box's label and its object name. The rules keep the part name as it was
// given, not this converted text.
QString PartText(const std::string& part) {
  return QtText(NameToUtf8(TPartName(part)));
}

// Declared early because the two depend on each other: Rebuild makes the boxes, and the handlers
// in the boxes call Rebuild.
void Rebuild(TRulesState* state);

// A change of the rules: the controls and the preview show it.
void Changed(TRulesState* state) {
  Rebuild(state);
}

// Refills the preview row from the current rules, without touching the controls in the body.
void ShowPreview(TRulesState* state) {
  // takeAt hands over the layout item, and deleting the item does not delete its widget, so both
  // are disposed of here. The stretch at the end is an item with no widget.
  while (QLayoutItem* item = state->pictures->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Unparented at once, since deleteLater leaves the label alive for a while and its name
      // would clash with the new "preview0".
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    delete item;
  }
  // Tested after the clearing, so without a preview function the row ends up empty.
  if (!state->preview) return;
  const std::vector<QPixmap> looks = LookThumbnails(state->preview(state->rules), kPreviewSide);
  for (size_t i = 0; i < looks.size(); ++i) {
    auto* picture = new QLabel;
    picture->setObjectName(QString("preview%1").arg(i));
    picture->setPixmap(looks[i]);
    state->pictures->addWidget(picture);
  }
  state->pictures->addStretch();
}

QPushButton* Button(const QString& text, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
  // one of these instead of OK.
  button->setAutoDefault(false);
  return button;
}

// button on a row of its own at the left of layout, as a box's last row.
void AddAtLeft(QVBoxLayout* layout, QPushButton* button) {
  auto* row = new QHBoxLayout;
  row->addWidget(button);
  row->addStretch();
  layout->addLayout(row);
}

// One colour of a palette as a small checkable button. Its index is the colour's position when the
// body was built, which holds because changes to a palette's colours rebuild the body.
QWidget* SwatchButton(TRulesState* state, const std::string& palette, size_t index, TRgb colour) {
  auto* swatch = new QPushButton;
  swatch->setObjectName(QtText("swatch:" + palette + ":" + std::to_string(index)));
  swatch->setFixedSize(26, 26);
  swatch->setCheckable(true);
  swatch->setChecked(state->selected[palette] == int(index));
  swatch->setToolTip(QtText(ColourText(colour)));
  const QColor c(colour.r, colour.g, colour.b);
  swatch->setStyleSheet(QString("QPushButton { background: %1; border: 1px solid #606060; }"
                                "QPushButton:checked { border: 3px solid palette(highlight); }")
                            .arg(c.name()));
  // The swatches form no exclusive button group: the rebuild is what unchecks the previous one. It
  // also checks the selected swatch again when a click on it has just toggled it off. The signal
  // is clicked, which setChecked does not raise.
  QObject::connect(swatch, &QPushButton::clicked, swatch, [state, palette, index] {
    state->selected[palette] = int(index);
    Rebuild(state);
  });
  return swatch;
}

// Keeps colour groups from losing their palette: the button is disabled by this test, and its
// handler repeats it before erasing.
bool PaletteInUse(const TLookRules& rules, const std::string& palette) {
  return std::any_of(rules.tints.begin(), rules.tints.end(),
                     [&](const TTintGroup& g) { return g.palette == palette; });
}

QGroupBox* PalettesBox(TRulesState* state) {
  auto* box = new QGroupBox("Palettes: the colours a colour group picks from");
  auto* layout = new QVBoxLayout(box);
  for (const auto& [name, colours] : state->rules.palettes) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QtText(name));
    label->setMinimumWidth(70);
    row->addWidget(label);
    for (size_t i = 0; i < colours.size(); ++i) {
      row->addWidget(SwatchButton(state, name, i, colours[i]));
    }
    row->addStretch();
    // The handlers capture this copy, because name refers to the key inside the map, which goes
    // away when the palette is removed.
    const std::string palette = name;
    QPushButton* add = Button("Add Colour...", QtText("addColour:" + name), box);
    QObject::connect(add, &QPushButton::clicked, add, [state, palette] {
      auto& list = state->rules.palettes[palette];
      std::optional<TRgb> colour = state->asks.chooseColour(list.back());
      if (!colour) return;
      list.push_back(*colour);
      // The new colour becomes the selected one: a palette of 3 grows to 4 and index 3 is
      // selected.
      state->selected[palette] = int(list.size()) - 1;
      Changed(state);
    });
    QPushButton* remove = Button("Remove Colour", QtText("removeColour:" + name), box);
    remove->setEnabled(colours.size() > 1);  // a palette keeps at least one colour
    QObject::connect(remove, &QPushButton::clicked, remove, [state, palette] {
      auto& list = state->rules.palettes[palette];
      // The last colour must stay, since Add Colour reads list.back() and the clamp below needs a
      // non-empty list.
      if (list.size() <= 1) return;
      const size_t index = size_t(std::clamp(state->selected[palette], 0, int(list.size()) - 1));
      list.erase(list.begin() + std::ptrdiff_t(index));
      // The selection stays at the same position, or moves to the new last colour. With 3 colours
      // and index 2 selected, 2 remain and min(2, 1) selects 1; with index 0 selected, the colour
      // that moves up into 0 is selected.
      state->selected[palette] = std::min(int(index), int(list.size()) - 1);
      Changed(state);
    });
    QPushButton* drop = Button("Remove Palette", QtText("removePalette:" + name), box);
    const bool used = PaletteInUse(state->rules, name);
    drop->setEnabled(!used);
    if (used) drop->setToolTip("A colour group uses this palette");
    QObject::connect(drop, &QPushButton::clicked, drop, [state, palette] {
      if (PaletteInUse(state->rules, palette)) return;
      state->rules.palettes.erase(palette);
      Changed(state);
    });
    row->addWidget(add);
    row->addWidget(remove);
    row->addWidget(drop);
    layout->addLayout(row);
  }
  QPushButton* add = Button("New Palette...", "newPalette", box);
  QObject::connect(add, &QPushButton::clicked, add, [state] {
    std::optional<std::string> name =
        state->asks.askText("New Palette", "Name of the palette:", "");
    // A cancelled request and an empty name both end here with the rules unchanged.
    if (!name || name->empty()) return;
    if (state->rules.palettes.count(*name)) {
      state->asks.notify("There is a palette named '" + *name + "' already.", false);
      return;
    }
    std::optional<TRgb> colour = state->asks.chooseColour(TRgb{255, 255, 255});
    if (!colour) return;
    // Stored after both the name and the colour are known, so cancelling either leaves no palette
    // without colours behind.
    state->rules.palettes[*name] = {*colour};
    Changed(state);
  });
  AddAtLeft(layout, add);
  return box;
}

// The tick boxes of one group's parts; ticking edits the group's list in place.
QHBoxLayout* PartTicks(TRulesState* state, const std::string& prefix,
                       std::vector<std::string>* (*groupParts)(TRulesState*, size_t),
                       size_t group) {
  auto* row = new QHBoxLayout;
  // The list is reached through groupParts by group number, here and again at each toggle, so no
  // handler holds a pointer into the vector of groups, whose elements move when groups are added
  // or removed.
  const std::vector<std::string>& parts = *groupParts(state, group);
  for (const std::string& part : state->parts) {
    auto* tick = new QCheckBox(PartText(part));
    tick->setObjectName(QtText(prefix + ":" + std::to_string(group) + ":") + PartText(part));
    // Set before the handler is connected, so that showing the initial state does not count as a
    // change.
    tick->setChecked(std::find(parts.begin(), parts.end(), part) != parts.end());
    QObject::connect(tick, &QCheckBox::toggled, tick, [state, groupParts, group, part](bool on) {
      std::vector<std::string>& list = *groupParts(state, group);
      auto it = std::find(list.begin(), list.end(), part);
      // Parts are appended in the order they are ticked, which can differ from the order of the
      // boxes. The find above prevents duplicates.
      if (on && it == list.end()) list.push_back(part);
      if (!on && it != list.end()) list.erase(it);
      ShowPreview(state);  // the tick box shows the change already
    });
    row->addWidget(tick);
  }
  row->addStretch();
  return row;
}

// This and CellParts share one signature so that PartTicks can serve both kinds of group. The
// group number is not checked; it must come from the current body.
std::vector<std::string>* TintParts(TRulesState* state, size_t group) {
  return &state->rules.tints[group].parts;
}
std::vector<std::string>* CellParts(TRulesState* state, size_t group) {
  return &state->rules.cells[group].parts;
}

QGroupBox* TintsBox(TRulesState* state) {
  auto* box = new QGroupBox("Colour groups: the parts ticked share one colour of the palette");
  auto* layout = new QVBoxLayout(box);
  for (size_t g = 0; g < state->rules.tints.size(); ++g) {
    auto* row = new QHBoxLayout;
    auto* palette = new QComboBox;
    palette->setObjectName(QString("tintPalette:%1").arg(g));
    palette->setFixedWidth(kGroupHeadWidth);
    // Filled and set before the handler is connected: the first addItem already changes the
    // current text, and the handler would start a rebuild in the middle of this one.
    for (const auto& [name, colours] : state->rules.palettes) palette->addItem(QtText(name));
    palette->setCurrentText(QtText(state->rules.tints[g].palette));
    QObject::connect(palette, &QComboBox::currentTextChanged, palette,
                     [state, g](const QString& name) {
                       state->rules.tints[g].palette = Utf8Text(name);
                       Changed(state);
                     });
    row->addWidget(palette);
    row->addLayout(PartTicks(state, "tint", TintParts, g));
    QPushButton* remove = Button("Remove", QString("removeTint:%1").arg(g), box);
    QObject::connect(remove, &QPushButton::clicked, remove, [state, g] {
      // Later groups move down by one, so with groups 0, 1 and 2, removing 1 turns 2 into 1. The
      // rebuild that follows gives every control its new number.
      state->rules.tints.erase(state->rules.tints.begin() + std::ptrdiff_t(g));
      Changed(state);
    });
    row->addWidget(remove);
    layout->addLayout(row);
  }
  QPushButton* add = Button("Add Colour Group", "addTintGroup", box);
  add->setEnabled(!state->rules.palettes.empty());
  if (state->rules.palettes.empty()) add->setToolTip("Make a palette first");
  QObject::connect(add, &QPushButton::clicked, add, [state] {
    if (state->rules.palettes.empty()) return;
    // Starts with no parts and the first palette in the map's order, so a group always has a
    // palette to name.
    state->rules.tints.push_back({{}, state->rules.palettes.begin()->first});
    Changed(state);
  });
  AddAtLeft(layout, add);
  return box;
}

QGroupBox* CellsBox(TRulesState* state) {
  auto* box = new QGroupBox("Outfit groups: the parts ticked share one cell number");
  auto* layout = new QVBoxLayout(box);
  for (size_t g = 0; g < state->rules.cells.size(); ++g) {
    auto* row = new QHBoxLayout;
    // Shown counting from 1 while object names count from 0: "Outfit 1" goes with "removeCell:0".
    // Removing a group renumbers those after it.
    auto* name = new QLabel(QString("Outfit %1").arg(g + 1));
    name->setFixedWidth(kGroupHeadWidth);  // the tick boxes line up with the colour groups'
    row->addWidget(name);
    row->addLayout(PartTicks(state, "cell", CellParts, g));
    QPushButton* remove = Button("Remove", QString("removeCell:%1").arg(g), box);
    QObject::connect(remove, &QPushButton::clicked, remove, [state, g] {
      state->rules.cells.erase(state->rules.cells.begin() + std::ptrdiff_t(g));
      Changed(state);
    });
    row->addWidget(remove);
    layout->addLayout(row);
  }
  QPushButton* add = Button("Add Outfit Group", "addCellGroup", box);
  QObject::connect(add, &QPushButton::clicked, add, [state] {
    state->rules.cells.push_back({});
    Changed(state);
  });
  AddAtLeft(layout, add);
  return box;
}

// Replaces the whole body with controls made from the rules, then refreshes the preview. Handlers
// may call it from inside the body being replaced.
void Rebuild(TRulesState* state) {
  if (state->body) {
    state->body->setParent(nullptr);  // out of findChild's reach at once
    state->body->deleteLater();       // a button of it may be running this
  }
  state->body = new QWidget;
  auto* layout = new QVBoxLayout(state->body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PalettesBox(state));
  layout->addWidget(TintsBox(state));
  layout->addWidget(CellsBox(state));
  // Inserting into the dialog's layout also gives the new body its parent, and with it an owner.
  state->bodyLayout->insertWidget(0, state->body);
  ShowPreview(state);
}
}  // namespace

std::unique_ptr<QDialog> MakeLookRulesDialog(const TLookRules& initial,
                                             const std::vector<std::string>& parts,
                                             const TPreviewLooks& preview, const TDialogs& asks) {
  auto dialog = std::make_unique<QDialog>(QApplication::activeWindow());
  dialog->setWindowTitle("Palettes and Outfits");
  auto* state = new TRulesState;
  // As a child of the dialog the state lives as long as the dialog does, which the raw state
  // pointers captured by the handlers rely on.
  state->setParent(dialog.get());
  state->setObjectName("rulesState");
  state->rules = initial;
  state->preview = preview;
  state->asks = asks;
  state->parts = parts;
  // Parts only the rules name stay in view, so that OK keeps them.
  std::set<std::string> known(parts.begin(), parts.end());
  auto keep = [&](const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      // insert reports true for a name's first appearance only: with parts {a, b} and groups
      // naming b, c and c, just one c is appended.
      if (known.insert(name).second) state->parts.push_back(name);
    }
  };
  for (const TTintGroup& group : initial.tints) keep(group.parts);
  for (const TCellGroup& group : initial.cells) keep(group.parts);

  auto* layout = new QVBoxLayout(dialog.get());
  state->bodyLayout = new QVBoxLayout;
  layout->addLayout(state->bodyLayout);
  auto* previewBox = new QGroupBox("Random looks with these rules");
  state->pictures = new QHBoxLayout(previewBox);
  layout->addWidget(previewBox);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
  layout->addWidget(buttons);
  // Comes after bodyLayout and pictures are set, because Rebuild uses both without checking them.
  Rebuild(state);
  return dialog;
}

// Works on a copy, so groups without parts disappear from the result but remain in the dialog,
// which may still be open.
TLookRules ReadLookRulesDialog(QDialog& dialog) {
  TLookRules rules = StateOf(dialog)->rules;
  std::erase_if(rules.tints, [](const TTintGroup& g) { return g.parts.empty(); });
  std::erase_if(rules.cells, [](const TCellGroup& g) { return g.parts.empty(); });
  return rules;
}

std::optional<TLookRules> RunLookRulesDialog(const TLookRules& initial,
                                             const std::vector<std::string>& parts,
                                             const TPreviewLooks& preview, const TDialogs& asks) {
  std::unique_ptr<QDialog> dialog = MakeLookRulesDialog(initial, parts, preview, asks);
  // exec blocks until the dialog closes; any way out other than OK discards the edits. The rules
  // are read while the dialog, which owns them, still exists.
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return ReadLookRulesDialog(*dialog);
}
