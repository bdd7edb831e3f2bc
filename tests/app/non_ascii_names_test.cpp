// File and folder names that are not ASCII, on the real window: the file system's names are
// UTF-8 bytes, and they must reach the widgets, the status bar and the message boxes as the
// same characters, never as each byte taken for a character of its own ("zoÃ«").
#include <QListWidget>

#include "commands/character.h"
#include "tests/app/look_window.h"
#include "ui/gui_qt.h"

namespace {
using NonAsciiNamesTest = LookWindowTest;

const std::string zoe = "zo\u00EB";  // UTF-8, as the file system holds the name
const QString zoeShown = QStringLiteral("zo") + QChar(0x00EB);
}  // namespace

TEST_F(NonAsciiNamesTest, AnAnimationsFileNameShowsInTheListAndTheStatusBar) {
  root.Write("animations/" + zoe, EncodeAnim(*MakeAnim("walk", 2)));
  pathAnswers.push_back(root.path + "/animations/" + zoe);
  PostRawEvent(program, {EventGadgetAction, Gadgets.addAnimButton, 0});
  HandleWaiting();
  auto* list = static_cast<QListWidget*>(GadgetWidget(Gadgets.animList));
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(1)->text(), zoeShown);
  EXPECT_EQ(StatusBarText(), "Added animation " + zoe);

  // Once the message has had its time, the look names the animation shown.
  View.frameDelay = -1;  // no frame advances under the tick
  SelectItem(Gadgets.animList, 1);
  PostRawEvent(program, {EventGadgetSelect, Gadgets.animList, 1});
  SetTestClock(StatusMessageMs);
  PostRawEvent(program, {EventTimerTick, nullptr, 1});
  HandleWaiting();
  EXPECT_EQ(StatusBarText(), "arm: cell 1 of 2  |  tint 255, 255, 255  |  " + zoe +
                                 ": frame 1 of 2  |  zoom 1\u00D7");
}

TEST_F(NonAsciiNamesTest, ACharacterInAFolderNamedSoShowsInTheTitleStatusBarAndMessages) {
  const std::string folder = root.MakeDir(zoe);
  const std::string saved = folder + "/" + zoe + ".character";
  dialogs.saveFile = [&saved](const std::string&, const std::string&, const std::string&) {
    return saved;
  };
  dialogs.status = [&](const std::string& text) { ShowStatusMessage(text); };
  PostRawEvent(program, {EventGadgetAction, MenuItem("save character as"), 0});
  HandleWaiting();
  EXPECT_TRUE(shown.empty()) << shown[0].text;
  EXPECT_EQ(StatusBarText(), "Saved " + saved);
  EXPECT_EQ(
      Window()->windowTitle(),
      zoeShown + QString::fromUtf8(".character \u2014 Korvel's Character Maker [Tamsk Edition]"));

  const std::string broken = root.Write(zoe + "/broken.character", std::string("{"));
  EXPECT_FALSE(OpenCharacterPath(context, broken));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].serious);
  EXPECT_EQ(shown[0].text.rfind("Could not open character '" + folder + "/broken.character': ", 0),
            0u)
      << shown[0].text;
}
