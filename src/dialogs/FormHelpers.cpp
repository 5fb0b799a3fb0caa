/*
 * Places a window in the middle of its screen and gives edit boxes two small input helpers,
 * holding no state.
 */
#include "dialogs/FormHelpers.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace pixwright::m_Code {

void CenterForm(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  const QSize size = window.frameGeometry().size();
  // Adding the left and top edges matters on a second screen: one starting at 1920 and 1000 wide
  // puts a 400 wide window at 2220.
  window.move(area.left() + (area.width() - size.width()) / 2,
              area.top() + (area.height() - size.height()) / 2);
}

void SelectAllText(QLineEdit& box) { box.setSelection(0, static_cast<int>(box.text().size())); }

int DigitsOnlyKey(int keyCode) {
  if (keyCode == 13 || keyCode == 8 || (keyCode >= '0' && keyCode <= '9')) return keyCode;
  return 0;
}

}  // namespace pixwright::m_Code
