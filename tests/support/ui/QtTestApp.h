#pragma once
// One QApplication for a whole test program (offscreen unless a platform is chosen).

class QApplication;

namespace pixwright::test {

QApplication& EnsureQtApplication();

}  // namespace pixwright::test
