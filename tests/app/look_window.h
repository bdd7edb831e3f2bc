// A real window over a small image set and animations on disk: parts arm (2 cells) and head
// (4 cells) of 8 x 8 pixels, animations run (3 frames, current) and walk (5 frames).
#pragma once

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "app/control_sync.h"
#include "commands/imagesets.h"
#include "model/anim_file.h"
#include "tests/app/app_fixture.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/scratch.h"
#include "ui/gui_qt.h"

inline std::vector<uint8_t> RedPng(int width, int height) {
  QImage image(width, height, QImage::Format_RGBA8888);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

struct LookWindowTest : CommandTest {
  TProgram program{context};
  TScratchDir root;

  void SetUp() override {
    CommandTest::SetUp();
    ConnectProgram(program);
    WriteImageSet("good");
    root.Write("animations/run", EncodeAnim(*MakeAnim("run", 3)));
    root.Write("animations/walk", EncodeAnim(*MakeAnim("walk", 5)));
    ChangeImageSet(editor, root.path + "/imagesets/good", "good");
    ShowAnim(editor, LoadAnimFile(root.path + "/animations/run", "run"));
    BuildMainWindow(context);
    ProcessPendingEvents();
    program.events = {};
  }
  void TearDown() override {
    CommandTest::TearDown();
    ResetWindow();
    DropEvents();
  }

  void WriteImageSet(const std::string& name) {
    std::string folder = "imagesets/" + name + "/";
    root.Write(folder + "setinfo", std::string("\x08") + "arm\narm.png\n2\nhead\nhead.png\n4\n");
    root.Write(folder + "arm.png", RedPng(16, 8));
    root.Write(folder + "head.png", RedPng(32, 8));
  }

  // Handles everything waiting as the loop does.
  void HandleWaiting() {
    while (auto event = TakeEvent(program.events)) HandleEvent(context, *event);
  }

  static QMainWindow* Window() {
    return static_cast<QMainWindow*>(GadgetWidget(Gadgets.mainWindow));
  }

  // What the status bar shows, as UTF-8.
  static std::string StatusBarText() {
    auto* field = Window()->statusBar()->findChild<QLabel*>("statusText");
    if (!field || !field->isVisible()) return "(no visible status text)";
    return field->text().toUtf8().toStdString();
  }
};
