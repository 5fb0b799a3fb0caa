#pragma once
// One QApplication for a whole test program (offscreen unless a platform is chosen), and
// readable QString values in test failure messages.

#include <QString>
#include <ostream>

class QApplication;

namespace pixwright::test {

QApplication& EnsureQtApplication();

}  // namespace pixwright::test

// Found by GoogleTest through argument-dependent lookup, so it lives beside QString.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
