/*
 * Runs the Export Options command against a scripted dialog and checks what reaches the document
 * and the history. The fixture's exportOptions callback records the options it was opened with and
 * passes them to answer, which plays the user: it returns options for OK or nullopt for Cancel. A
 * test must set answer before it runs the command, as calling an empty std::function throws.
 */
#include "commands/export_options_command.h"

#include <functional>

#include "commands/editor.h"
#include "commands/export.h"
#include "commands/history.h"
#include "gtest/gtest.h"
#include "model/dialogs.h"

namespace {
struct ExportOptionsCommandTest : testing::Test {
  TContext context;  // what the window gives the commands: the editor and the requesters
  TEditor& editor = context.editor;
  TDialogs& dialogs = context.dialogs;
  TDocument& Doc = editor.doc;
  TView& View = editor.view;
  std::vector<TExportOptions> shown;  // what the dialog opened with
  std::vector<std::string> notes;
  std::function<std::optional<TExportOptions>(TExportOptions)> answer;
  void SetUp() override {
    ResetEditor(editor);
    StartHistory(editor);
    dialogs.exportOptions = [this](const TExportOptions& initial) {
      shown.push_back(initial);
      return answer(initial);
    };
    dialogs.notify = [this](const std::string& text, bool) { notes.push_back(text); };
  }
  void TearDown() override {
    ResetEditor(editor);
    StartHistory(editor);
  }
};
}  // namespace

TEST_F(ExportOptionsCommandTest, TheDialogOpensWithTheOptions) {
  Doc.options = {TBackground::Colour, 10, 20, 30, 4, 250, true, false};
  // Cancel leaves Doc.options as set above, so the comparison below is between what the dialog was
  // given and those same values.
  answer = [&](TExportOptions) { return std::nullopt; };
  ExportOptionsCommand(context);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], Doc.options);
}

TEST_F(ExportOptionsCommandTest, OkStoresAChangeAsOneStepCancelAndRefusalsChangeNothing) {
  struct Case {
    const char* what;
    std::function<std::optional<TExportOptions>(TExportOptions)> answer;
    TExportOptions expected;
    bool changed;
  } cases[] = {
      {"Cancel", [&](TExportOptions) { return std::optional<TExportOptions>(); }, {}, false},
      {"OK with every field changed",
       [&](TExportOptions c) {
         c.background = TBackground::Colour;
         c.red = 1;
         c.green = 2;
         c.blue = 3;
         c.padding = 64;
         c.frameMs = 60000;
         c.split = true;
         c.atlas = false;
         return std::optional(c);
       },
       {TBackground::Colour, 1, 2, 3, 64, 60000, true, false},
       true},
      {"OK with transparency: a colour picked on the way does not count",
       [&](TExportOptions c) {
         // The red, green and blue set here are dropped: the stored colour stays 255, 0, 255, and
         // the change of background alone makes the step.
         c.background = TBackground::Transparent;
         c.red = 1;
         c.green = 2;
         c.blue = 3;
         return std::optional(c);
       },
       {TBackground::Transparent, 255, 0, 255, 0, 100, false, true},
       true},
      {"OK with a padding out of range",
       [&](TExportOptions c) {
         c.padding = 65;
         return std::optional(c);
       },
       {},
       false},
      {"OK with a frame duration of 0",
       [&](TExportOptions c) {
         c.frameMs = 0;
         return std::optional(c);
       },
       {},
       false},
      {"OK with nothing changed", [&](TExportOptions c) { return std::optional(c); }, {}, false},
  };
  for (const Case& c : cases) {
    // Each case starts at the defaults with a fresh history; an accepted change would otherwise
    // leave its values for the next case.
    Doc.options = {};
    StartHistory(editor);
    notes.clear();
    answer = c.answer;
    ExportOptionsCommand(context);
    EXPECT_EQ(Doc.options, c.expected) << c.what;
    EXPECT_EQ(IsModified(editor), c.changed) << c.what;
    EXPECT_EQ(UndoText(editor), c.changed ? "Undo Export Options" : "Undo") << c.what;
    // With no step recorded this does nothing, so both checks below hold for the cancelled and
    // refused cases too.
    UndoCommand(editor);
    EXPECT_EQ(Doc.options, TExportOptions{}) << c.what;
    EXPECT_FALSE(IsModified(editor)) << c.what;
    // Picks the refused cases by their names, so a new case whose name starts with "OK with a" is
    // expected to give one message.
    bool refused = std::string(c.what).find("OK with a") == 0;
    EXPECT_EQ(notes.size(), refused ? 1u : 0u) << c.what;
  }
}
