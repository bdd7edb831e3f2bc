/*
 * Creates one QCoreApplication unless an application object exists, and keeps it until exit.
 */
#include "platform/headless.h"

#include <QCoreApplication>
#include <memory>

void StartHeadlessToolkit(int& argc, char** argv) {
  static std::unique_ptr<QCoreApplication> application;
  if (!QCoreApplication::instance()) application = std::make_unique<QCoreApplication>(argc, argv);
}
