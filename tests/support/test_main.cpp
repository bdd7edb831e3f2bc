// Test entry: runs headless whatever the caller's environment, with a Qt application for
// the tests that need one (image reading, painting, widgets).
#include <QApplication>
#include <cstdlib>

#include "gtest/gtest.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
