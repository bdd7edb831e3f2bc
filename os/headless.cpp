/*
 * Wraps a QCoreApplication whose type stays hidden from the header; argc and argv must outlive it,
 * as Qt refers to them.
 */
#include "os/headless.h"

#include <QCoreApplication>

struct THeadlessToolkit {
  QCoreApplication application;
  THeadlessToolkit(int& argc, char** argv) : application(argc, argv) {}
};

void THeadlessToolkitDeleter::operator()(THeadlessToolkit* toolkit) const {
  delete toolkit;
}

THeadlessToolkitHandle StartHeadlessToolkit(int& argc, char** argv) {
  return THeadlessToolkitHandle(new THeadlessToolkit(argc, argv));
}
