/*
 * Starts the probe program as a process of its own and checks that it exits normally with 255, its
 * failure text on standard error alone.
 */
#include <QProcess>

#include "gtest/gtest.h"

TEST(UncaughtFailure, EndsTheProcessWithItsTextOnStandardErrorAndStatus255) {
  QProcess probe;
  probe.start(QStringLiteral(UNCAUGHT_FAILURE_PROBE), {});
  ASSERT_TRUE(probe.waitForFinished(30000));
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe.exitCode(), 255);
  EXPECT_EQ(probe.readAllStandardError().toStdString(),
            "Error reading from stream\nanimations/walk\n");
  EXPECT_TRUE(probe.readAllStandardOutput().isEmpty());
}
