#include "app/menus.h"

#include "app/main_window.h"
#include "commands/history.h"
#include "commands/pose.h"
#include "model/dialogs.h"
#include "os/files.h"
#include "ui/gui.h"

namespace {
struct TMenuEntry {
  const char* text;                // none: a separator
  TGadget* TWindowGadgets::*item;  // where the item's handle goes
  TShortcuts shortcuts;            // the documented keys always among them
  const char* shown = nullptr;     // the keys as the shortcuts dialog names them, if not
                                   // simply the documented ones
};
struct TMenu {
  const char* title;
  std::vector<TMenuEntry> entries;
};
using K = TStandardKeys;
using G = TWindowGadgets;
const TMenuEntry separator{nullptr, nullptr, {}};

// The menus in order. Where the desktop has its own keys for an action they come too, so an
// item answers both to them and to the keys listed here.
const std::vector<TMenu>& Menus() {
  static const std::vector<TMenu> menus = {
      {"&File",
       {{"New Character", &G::newItem, {K::New, {"Ctrl+N"}}},
        {"Open Character...", &G::openItem, {K::Open, {"Ctrl+O"}}},
        {"Save Character", &G::saveItem, {K::Save, {"Ctrl+S"}}},
        {"Save Character As...", &G::saveAsItem, {K::SaveAs, {"Ctrl+Shift+S"}}},
        separator,
        {"Export...", &G::exportItem, {K::None, {"Ctrl+E"}}},
        {"Export Options...", &G::exportOptionsItem, {}},
        separator,
        {"Quit", &G::quitItem, {K::Quit, {"Ctrl+Q"}}}}},
      {"&Edit",
       {{"Undo", &G::undoItem, {K::Undo, {"Ctrl+Z"}}},
        {"Redo", &G::redoItem, {K::Redo, {"Ctrl+Shift+Z", "Ctrl+Y"}}}}},
      {"&View",
       {{"Zoom In", &G::zoomInItem, {K::ZoomIn, {"Ctrl++", "Ctrl+="}}},
        {"Zoom Out", &G::zoomOutItem, {K::ZoomOut, {"Ctrl+-"}}}}},
      {"&Animation",
       {{"Play", &G::playStopItem, {K::None, {"Enter", "Return"}}, "Enter on the canvas"},
        separator,
        {"Previous Frame", &G::prevFrameItem, {K::None, {","}}},
        {"Next Frame", &G::nextFrameItem, {K::None, {"."}}},
        separator,
        {"Edit Pose", &G::editPoseItem, {K::None, {"P"}}},
        {"Onion Skin", &G::onionSkinItem, {K::None, {"O"}}},
        {"Nudge Joint Left", &G::nudgeLeftItem, {K::None, {"Left"}}, "Left on the canvas"},
        {"Nudge Joint Right", &G::nudgeRightItem, {K::None, {"Right"}}, "Right on the canvas"},
        {"Nudge Joint Up", &G::nudgeUpItem, {K::None, {"Up"}}, "Up on the canvas"},
        {"Nudge Joint Down", &G::nudgeDownItem, {K::None, {"Down"}}, "Down on the canvas"},
        separator,
        {"Insert Frame", &G::insertFrameItem, {K::None, {"Ins"}}, "Insert"},
        {"Delete Frame", &G::deleteFrameItem, {K::None, {"Ctrl+Del"}}, "Ctrl+Delete"},
        {"Move Frame Earlier", &G::moveFrameEarlierItem, {K::None, {"Ctrl+,"}}},
        {"Move Frame Later", &G::moveFrameLaterItem, {K::None, {"Ctrl+."}}},
        {"Insert In-betweens...", &G::inbetweensItem, {}},
        separator,
        {"New Animation", &G::newAnimItem, {}},
        {"Save Animation", &G::saveAnimItem, {K::None, {"Ctrl+Alt+S"}}},
        {"Save Animation As...", &G::saveAnimAsItem, {}}}},
      {"&Character",
       {{"Previous Part", &G::prevPartItem, {K::None, {"{"}}},
        {"Next Part", &G::nextPartItem, {K::None, {"}"}}},
        {"Previous Cell", &G::prevCellItem, {K::None, {"["}}},
        {"Next Cell", &G::nextCellItem, {K::None, {"]"}}},
        separator,
        {"Random Look", &G::randomLookItem, {K::None, {"Ctrl+R"}}},
        {"Reset Look", &G::resetLookItem, {}},
        {"Crowd Preview...", &G::crowdPreviewItem, {}}}},
      {"&Image Set",
       {{"Change Image Set...", &G::imageSetItem, {}},
        {"Palettes and Outfits...", &G::lookRulesItem, {}},
        separator,
        {"Write Drawing Template...", &G::drawingTemplateItem, {}},
        {"New Image Set from Drawing...", &G::drawingImportItem, {}},
        {"Update from Drawing", &G::drawingUpdateItem, {K::None, {"F5"}}},
        {"Update When the Drawing Changes", &G::drawingWatchItem, {}},
        {"Edit Drawing", &G::drawingEditItem, {}}}},
      {"&Help", {{"Keyboard Shortcuts...", &G::shortcutsItem, {}}}},
  };
  return menus;
}

std::string Joined(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += (text.empty() ? "" : " or ") + key;
  return text;
}
}  // namespace

void BuildMenus() {
  for (const TMenu& menu : Menus()) {
    TGadget* m = CreateMenu(Gadgets.mainWindow, menu.title);
    for (const TMenuEntry& e : menu.entries) {
      if (!e.text) {
        AddMenuSeparator(m);
      } else {
        Gadgets.*e.item = CreateMenuItem(m, e.text, e.shortcuts);
      }
    }
  }
  // Enter belongs to whichever control has the focus; on the canvas it plays and stops. So do
  // the arrow keys, which nudge a joint on the canvas.
  for (TGadget* item : {Gadgets.playStopItem, Gadgets.nudgeLeftItem, Gadgets.nudgeRightItem,
                        Gadgets.nudgeUpItem, Gadgets.nudgeDownItem}) {
    LimitShortcutsTo(item, Gadgets.canvas);
  }
}

void ShowMenus(const TEditor& editor) {
  const TWindowGadgets& g = Gadgets;
  if (!g.mainWindow || !g.undoItem) return;
  const TView& view = editor.view;
  SetItemText(g.undoItem, UndoText(editor));
  SetItemEnabled(g.undoItem, CanUndo(editor));
  SetItemText(g.redoItem, RedoText(editor));
  SetItemEnabled(g.redoItem, CanRedo(editor));
  SetItemText(g.playStopItem, view.frameDelay > 0 ? "Stop" : "Play");
  SetItemChecked(g.editPoseItem, view.editPose);
  SetItemChecked(g.onionSkinItem, view.onionSkin);
  SetItemChecked(g.drawingWatchItem, editor.watch.on);
  const bool nudging = SelectedJoint(view) != nullptr;
  for (TGadget* item : {g.nudgeLeftItem, g.nudgeRightItem, g.nudgeUpItem, g.nudgeDownItem}) {
    SetItemEnabled(item, nudging);
  }
  SetWindowTitle(g.mainWindow, WindowTitle(editor));
}

std::string WindowTitle(const TEditor& editor) {
  const std::string& path = editor.doc.path;
  std::string name = path.empty() ? "Untitled" : LastPathComponent(path);
  return name + (IsModified(editor) ? "*" : "") + " \u2014 " + MainWindowTitle;
}

std::vector<TShortcutRow> ShortcutRows() {
  std::vector<TShortcutRow> rows;
  for (const TMenu& menu : Menus()) {
    for (const TMenuEntry& e : menu.entries) {
      if (!e.text || e.shortcuts.keys.empty()) continue;
      std::string what = e.item == &G::playStopItem ? "Play / Stop" : e.text;
      rows.emplace_back(what, e.shown ? e.shown : Joined(e.shortcuts.keys));
    }
  }
  return rows;
}

void ShowKeyboardShortcuts() {
  Dialogs.showShortcuts(ShortcutRows());
}
