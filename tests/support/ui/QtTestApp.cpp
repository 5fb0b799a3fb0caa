#include "support/ui/QtTestApp.h"

#include <QApplication>

namespace pixwright::test {

QApplication& EnsureQtApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    return *existing;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  static int argc = 1;
  static char name[] = "pixwright-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit Qt's own globals may already be gone, and tearing the
  // application down after them crashes the test program.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace pixwright::test
