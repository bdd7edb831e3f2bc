/*
 * Holds the table of commands a user can start from a menu, a key or a button, and the lookups
 * made on it. The small wrappers at the top turn commands of different signatures into one
 * callable that takes the context and the event, and hand each command only the part of the
 * context it needs. Actions builds the rows once; FindAction, ActionEnabled and ShortcutRows then
 * read them without changing them. A row's run does not check whether it may run: Dispatch asks
 * ActionEnabled first, and any other caller has to do the same.
 */
#include "app/actions.h"

#include "app/event_queue.h"
#include "app/exit.h"
#include "app/main_window.h"
#include "commands/anim_save.h"
#include "commands/animations.h"
#include "commands/appearance.h"
#include "commands/character.h"
#include "commands/crowd.h"
#include "commands/drawing_watch.h"
#include "commands/drawings.h"
#include "commands/export.h"
#include "commands/export_options_command.h"
#include "commands/frames.h"
#include "commands/history.h"
#include "commands/imagesets.h"
#include "commands/look.h"
#include "commands/pose.h"
#include "raster/draw.h"

namespace {
using TRun = std::function<void(TContext&, const TEvent&)>;
using K = TStandardKeys;
using G = TWindowGadgets;

// A command that asks the user or changes what the character keeps.
TRun On(void (*command)(TContext&)) {
  // The pointer is captured by value because the returned callable lives on in the table after
  // this parameter is gone. The event is dropped: these commands get what they need from the
  // context.
  return [command](TContext& context, const TEvent&) { command(context); };
}
// A pointer to a function taking a const context does not convert to the type the other overload
// takes, so such commands need this one. The command's own signature picks the overload, and the
// rows write On for both.
TRun On(void (*command)(const TContext&)) {
  return [command](TContext& context, const TEvent&) { command(context); };
}
// A command on the editor that asks nothing.
TRun OnEditor(void (*command)(TEditor&)) {
  // The editor is looked up in the context at each run, as no context is at hand when the table is
  // built.
  return [command](TContext& context, const TEvent&) { command(context.editor); };
}
// A command on the view alone.
TRun OnView(void (*command)(TView&)) {
  return [command](TContext& context, const TEvent&) { command(context.editor.view); };
}
// A command on the document and the view that no history step records (the zoom).
TRun OnDocAndView(void (*command)(TDocument&, TView&)) {
  return [command](TContext& context, const TEvent&) {
    command(context.editor.doc, context.editor.view);
  };
}

// Makes the action for one arrow key: the step is fixed when the row is built, while the placement
// is worked out at each press from the document as it then is. The rows pass one unit on one axis,
// Left as (-1, 0) and Up as (0, -1), so y grows downwards.
TRun Nudge(int32_t dx, int32_t dy) {
  return [dx, dy](TContext& context, const TEvent&) {
    NudgeJointCommand(context, CanvasPlacement(context.editor.doc), dx, dy);
  };
}
// The test behind the four nudge rows. With no joint selected SelectedJoint gives null, the rows
// count as disabled and Dispatch returns before NudgeJointCommand is reached.
bool JointSelected(const TContext& context) {
  return SelectedJoint(context.editor.view) != nullptr;
}

const char* const kFile = "&File";
const char* const kEdit = "&Edit";
const char* const kView = "&View";
const char* const kAnimation = "&Animation";
const char* const kCharacter = "&Character";
const char* const kImageSet = "&Image Set";
const char* const kHelp = "&Help";
}  // namespace

// Built on the first call and kept until the program ends, so references and pointers to rows stay
// valid. Because button is a pointer to member, a row can name a window's button before any window
// exists; Dispatch reads the actual gadget from Gadgets when an event arrives.
const std::vector<TAction>& Actions() {
  // Designated initialisers have to follow the order of TAction's fields, so label goes before
  // button and shownKeys before redraw. Each id must be unique, since FindAction stops at the
  // first match. A row that needs the table itself, such as keyboard shortcuts, may call
  // ShortcutRows only inside its lambda: calling it while this list is being built would enter the
  // initialisation of the same static again, which is undefined behaviour.
  static const std::vector<TAction> actions = {
      {.id = "new character",
       .menu = kFile,
       .text = "New Character",
       .keys = {K::New, {"Ctrl+N"}},
       .run = On(NewCharacterCommand)},
      {.id = "open character",
       .menu = kFile,
       .text = "Open Character...",
       .keys = {K::Open, {"Ctrl+O"}},
       .run = On(OpenCharacterCommand)},
      {.id = "save character",
       .menu = kFile,
       .text = "Save Character",
       .keys = {K::Save, {"Ctrl+S"}},
       .run = On(SaveCharacterCommand)},
      {.id = "save character as",
       .menu = kFile,
       .text = "Save Character As...",
       .keys = {K::SaveAs, {"Ctrl+Shift+S"}},
       .run = On(SaveCharacterAsCommand)},
      {.id = "export",
       .menu = kFile,
       .text = "Export...",
       .keys = {K::None, {"Ctrl+E"}},
       .run = On(ExportCommand),
       .button = &G::exportButton,
       .separatorBefore = true},
      {.id = "export options",
       .menu = kFile,
       .text = "Export Options...",
       .run = On(ExportOptionsCommand)},
      {.id = "quit",
       .menu = kFile,
       .text = "Quit",
       .keys = {K::Quit, {"Ctrl+Q"}},
       .run = On(ExitProcedure),
       .separatorBefore = true,
       .redraw = false},

      {.id = "undo",
       .menu = kEdit,
       .text = "Undo",
       .keys = {K::Undo, {"Ctrl+Z"}},
       .run = OnEditor(UndoCommand),
       .enabled = [](const TContext& context) { return CanUndo(context.editor); },
       .label = [](const TContext& context) { return UndoText(context.editor); }},
      {.id = "redo",
       .menu = kEdit,
       .text = "Redo",
       .keys = {K::Redo, {"Ctrl+Shift+Z", "Ctrl+Y"}},
       .run = OnEditor(RedoCommand),
       .enabled = [](const TContext& context) { return CanRedo(context.editor); },
       .label = [](const TContext& context) { return RedoText(context.editor); }},

      {.id = "zoom in",
       .menu = kView,
       .text = "Zoom In",
       .keys = {K::ZoomIn, {"Ctrl++", "Ctrl+="}},
       .run = OnDocAndView(ZoomIn),
       .button = &G::zoomInButton},
      {.id = "zoom out",
       .menu = kView,
       .text = "Zoom Out",
       .keys = {K::ZoomOut, {"Ctrl+-"}},
       .run = OnDocAndView(ZoomOut),
       .button = &G::zoomOutButton},

      {.id = "play or stop",
       .menu = kAnimation,
       .text = "Play",
       .keys = {K::None, {"Enter", "Return"}},
       .run = OnView(PlayOrStop),
       .label =
           [](const TContext& context) {
             // A frame delay above 0 counts as playing, so the item then offers Stop, and
             // otherwise Play. As the text varies, the row also gives the shortcuts dialog a fixed
             // name.
             return std::string(context.editor.view.frameDelay > 0 ? "Stop" : "Play");
           },
       .canvasKeys = true,
       .shortcutName = "Play / Stop",
       .shownKeys = "Enter on the canvas"},
      {.id = "previous frame",
       .menu = kAnimation,
       .text = "Previous Frame",
       .keys = {K::None, {","}},
       .run = OnView(PrevFrame),
       .button = &G::prevFrameButton,
       .separatorBefore = true},
      {.id = "next frame",
       .menu = kAnimation,
       .text = "Next Frame",
       .keys = {K::None, {"."}},
       .run = OnView(NextFrame),
       .button = &G::nextFrameButton},
      {.id = "edit pose",
       .menu = kAnimation,
       .text = "Edit Pose",
       .keys = {K::None, {"P"}},
       .run = OnView(EditPoseCommand),
       .checked = [](const TContext& context) { return context.editor.view.editPose; },
       .separatorBefore = true},
      {.id = "onion skin",
       .menu = kAnimation,
       .text = "Onion Skin",
       .keys = {K::None, {"O"}},
       .run = OnView(OnionSkinCommand),
       .checked = [](const TContext& context) { return context.editor.view.onionSkin; }},
      {.id = "nudge joint left",
       .menu = kAnimation,
       .text = "Nudge Joint Left",
       .keys = {K::None, {"Left"}},
       .run = Nudge(-1, 0),
       .enabled = JointSelected,
       .canvasKeys = true,
       .shownKeys = "Left on the canvas"},
      {.id = "nudge joint right",
       .menu = kAnimation,
       .text = "Nudge Joint Right",
       .keys = {K::None, {"Right"}},
       .run = Nudge(+1, 0),
       .enabled = JointSelected,
       .canvasKeys = true,
       .shownKeys = "Right on the canvas"},
      {.id = "nudge joint up",
       .menu = kAnimation,
       .text = "Nudge Joint Up",
       .keys = {K::None, {"Up"}},
       .run = Nudge(0, -1),
       .enabled = JointSelected,
       .canvasKeys = true,
       .shownKeys = "Up on the canvas"},
      {.id = "nudge joint down",
       .menu = kAnimation,
       .text = "Nudge Joint Down",
       .keys = {K::None, {"Down"}},
       .run = Nudge(0, +1),
       .enabled = JointSelected,
       .canvasKeys = true,
       .shownKeys = "Down on the canvas"},
      {.id = "insert frame",
       .menu = kAnimation,
       .text = "Insert Frame",
       .keys = {K::None, {"Ins"}},
       .run = On(InsertFrameCommand),
       .separatorBefore = true,
       .shownKeys = "Insert"},
      {.id = "delete frame",
       .menu = kAnimation,
       .text = "Delete Frame",
       .keys = {K::None, {"Ctrl+Del"}},
       .run = On(DeleteFrameCommand),
       .shownKeys = "Ctrl+Delete"},
      {.id = "move frame earlier",
       .menu = kAnimation,
       .text = "Move Frame Earlier",
       .keys = {K::None, {"Ctrl+,"}},
       .run = [](TContext& context, const TEvent&) { MoveFrameCommand(context, -1); }},
      {.id = "move frame later",
       .menu = kAnimation,
       .text = "Move Frame Later",
       .keys = {K::None, {"Ctrl+."}},
       .run = [](TContext& context, const TEvent&) { MoveFrameCommand(context, +1); }},
      {.id = "insert in-betweens",
       .menu = kAnimation,
       .text = "Insert In-betweens...",
       .run = On(InsertInbetweensCommand)},
      {.id = "new animation",
       .menu = kAnimation,
       .text = "New Animation",
       .run = OnEditor(NewAnimationCommand),
       .separatorBefore = true},
      {.id = "save animation",
       .menu = kAnimation,
       .text = "Save Animation",
       .keys = {K::None, {"Ctrl+Alt+S"}},
       .run = On(SaveAnimationCommand)},
      {.id = "save animation as",
       .menu = kAnimation,
       .text = "Save Animation As...",
       .run = On(SaveAnimationAsCommand)},

      {.id = "previous part",
       .menu = kCharacter,
       .text = "Previous Part",
       .keys = {K::None, {"{"}},
       .run = [](TContext& context,
                 const TEvent&) { StepPart(context.editor.doc, context.editor.view, -1); }},
      {.id = "next part",
       .menu = kCharacter,
       .text = "Next Part",
       .keys = {K::None, {"}"}},
       .run = [](TContext& context,
                 const TEvent&) { StepPart(context.editor.doc, context.editor.view, +1); }},
      {.id = "previous cell",
       .menu = kCharacter,
       .text = "Previous Cell",
       .keys = {K::None, {"["}},
       .run = [](TContext& context, const TEvent&) { StepCell(context.editor, -1); }},
      {.id = "next cell",
       .menu = kCharacter,
       .text = "Next Cell",
       .keys = {K::None, {"]"}},
       .run = [](TContext& context, const TEvent&) { StepCell(context.editor, +1); }},
      {.id = "random look",
       .menu = kCharacter,
       .text = "Random Look",
       .keys = {K::None, {"Ctrl+R"}},
       .run = On(RandomLookCommand),
       .separatorBefore = true},
      {.id = "reset look",
       .menu = kCharacter,
       .text = "Reset Look",
       .run = OnEditor(ResetLookCommand)},
      {.id = "crowd preview",
       .menu = kCharacter,
       .text = "Crowd Preview...",
       .run = On(CrowdPreviewCommand)},

      {.id = "change image set",
       .menu = kImageSet,
       .text = "Change Image Set...",
       .run = On(ChangeImageSetCommand),
       .button = &G::imageSetButton},
      {.id = "palettes and outfits",
       .menu = kImageSet,
       .text = "Palettes and Outfits...",
       .run = On(LookRulesCommand)},
      {.id = "write drawing template",
       .menu = kImageSet,
       .text = "Write Drawing Template...",
       .run = On(WriteDrawingTemplateCommand),
       .separatorBefore = true},
      {.id = "new image set from drawing",
       .menu = kImageSet,
       .text = "New Image Set from Drawing...",
       .run = On(NewImageSetFromDrawingCommand)},
      {.id = "update from drawing",
       .menu = kImageSet,
       .text = "Update from Drawing",
       .keys = {K::None, {"F5"}},
       .run = On(UpdateFromDrawingCommand)},
      {.id = "follow the drawing",
       .menu = kImageSet,
       .text = "Update When the Drawing Changes",
       .run = On(ToggleDrawingWatchCommand),
       .checked = [](const TContext& context) { return context.editor.watch.on; }},
      {.id = "edit drawing",
       .menu = kImageSet,
       .text = "Edit Drawing",
       .run = On(EditDrawingCommand)},

      {.id = "keyboard shortcuts",
       .menu = kHelp,
       .text = "Keyboard Shortcuts...",
       .run = [](TContext& context,
                 const TEvent&) { context.dialogs.showShortcuts(ShortcutRows()); }},

      // The buttons whose actions have no menu item.
      {.id = "set tint", .text = "Color", .run = On(SetTint), .button = &G::colorButton},
      {.id = "play", .text = "Play", .run = OnView(Play), .button = &G::playButton},
      {.id = "stop", .text = "Stop", .run = OnView(Stop), .button = &G::stopButton},
      {.id = "add animation",
       .text = "Add anim....",
       .run = On(AddAnim),
       .button = &G::addAnimButton},
      {.id = "delete animation",
       .text = "Delete anim.",
       .run = On(DeleteAnim),
       .button = &G::deleteAnimButton},
  };
  return actions;
}

// Compares contents, not addresses, and case counts: "undo" finds the row, "Undo" gives null. The
// pointer leads into the static table, so the caller may keep it but must not free it.
const TAction* FindAction(const std::string& id) {
  for (const TAction& action : Actions()) {
    if (action.id == id) return &action;
  }
  return nullptr;
}

bool ActionEnabled(const TAction& action, const TContext& context) {
  // The emptiness test must come first, because calling an empty std::function throws
  // std::bad_function_call. New Character has no test and so is enabled at all times, while Undo
  // asks CanUndo afresh on each call.
  return !action.enabled || action.enabled(context);
}

std::vector<TShortcutRow> ShortcutRows() {
  std::vector<TShortcutRow> rows;
  for (const TAction& action : Actions()) {
    // Only the keys written out in the row count here; the standard key beside them is not looked
    // at. Export Options has a menu but no keys and is skipped, as are button-only rows such as
    // Color.
    if (!action.menu || action.keys.keys.empty()) continue;
    std::string keys;
    // For Redo the first pass appends Ctrl+Shift+Z with no separator, since keys is still empty,
    // and the second adds " or Ctrl+Y". The brackets matter: without them the first pass would
    // append just the empty string, and so would every later one.
    for (const std::string& key : action.keys.keys) keys += (keys.empty() ? "" : " or ") + key;
    // The row's own wording wins over what is derived: Delete Frame has the key Ctrl+Del but is
    // listed with Ctrl+Delete, and Play / Stop replaces the menu text Play. Rows that give neither
    // show their text and the joined keys.
    rows.emplace_back(action.shortcutName ? action.shortcutName : action.text,
                      action.shownKeys ? action.shownKeys : keys);
  }
  return rows;
}
