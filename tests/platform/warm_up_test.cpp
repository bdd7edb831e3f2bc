#include <QProcess>

#include "gtest/gtest.h"

// The thread that reads the fonts' configuration and opens the image plugins must never keep
// the process from ending: not once the program is up, not when it ends before the toolkit
// has started.
TEST(ToolkitWarmUp, EndsWithTheProcessWhetherTheToolkitStartedOrNot) {
  for (const char* mode : {"window", "no-toolkit"}) {
    QProcess probe;
    probe.start(QStringLiteral(TOOLKIT_WARM_UP_PROBE), {QString::fromLatin1(mode)});
    ASSERT_TRUE(probe.waitForFinished(30000)) << mode;
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << mode;
    EXPECT_EQ(probe.exitCode(), 0) << mode << ": " << probe.readAllStandardError().toStdString();
  }
}
