/*
 * Tests small form helpers and the Qt side of the user interface services: filtering of typed
 * keys, text selection, window centring, file filter texts and the mouse pointer around a message
 * box.
 */
#include "dialogs/FormHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <optional>

#include "editor/UiServicesQt.h"
#include "support/ui/QtTestApp.h"

namespace pixwright {
namespace {

// An accepted key comes back unchanged and a rejected one becomes 0. '/' and ':' are the direct
// neighbours of '0' and '9', so they catch a range that is off by one.
TEST(DigitsOnlyKey, PassesEnterBackspaceAndDigitsOnly) {
  const std::pair<int, int> cases[] = {{13, 13}, {8, 8},   {'0', '0'}, {'9', '9'}, {'5', '5'},
                                       {'/', 0}, {':', 0}, {'a', 0},   {'-', 0},   {' ', 0},
                                       {27, 0},  {0, 0},   {9, 0},     {-1, 0}};
  for (const auto& [key, expected] : cases) {
    EXPECT_EQ(m_Code::DigitsOnlyKey(key), expected) << key;
  }
}

TEST(FormHelpers, SelectAllTextSelectsTheWholeText) {
  test::EnsureQtApplication();
  QLineEdit box;
  box.setText("12345");
  // Puts the cursor in the middle, so the selection must start at 0 by itself and not at the
  // cursor.
  box.setCursorPosition(2);
  m_Code::SelectAllText(box);
  EXPECT_EQ(box.selectionStart(), 0);
  EXPECT_EQ(box.selectedText(), "12345");
}

TEST(FormHelpers, CenterFormCentresOnTheScreen) {
  test::EnsureQtApplication();
  QWidget window;
  window.resize(400, 300);
  m_Code::CenterForm(window);
  const QRect screen = window.screen()->geometry();
  // The screen's own origin is added because it need not be (0, 0) when there are several screens.
  EXPECT_EQ(window.pos(), QPoint(screen.left() + (screen.width() - 400) / 2,
                                 screen.top() + (screen.height() - 300) / 2));
}

TEST(QtUiServices, FiltersAndSuffixesInQtsForm) {
  // Labels and patterns alternate between the bars. A pattern is appended only if the label does
  // not already show it, and semicolons between patterns become spaces.
  const std::pair<const char*, QStringList> filters[] = {
      {"SK Texture List (*.skt)|*.skt", {"SK Texture List (*.skt)"}},
      {"Bitmap (*.bmp)|*.bmp|All files|*.*", {"Bitmap (*.bmp)", "All files (*.*)"}},
      {"Pictures|*.bmp;*.png", {"Pictures (*.bmp *.png)"}},
      {"", {}}};
  for (const auto& [filter, expected] : filters) {
    EXPECT_EQ(QtUiServices::NameFilters(filter), expected) << filter;
  }
  EXPECT_EQ(QtUiServices::SuffixOf("*.SKT"), "SKT");
  EXPECT_EQ(QtUiServices::SuffixOf(".bmp"), "bmp");
  EXPECT_EQ(QtUiServices::SuffixOf(""), "");
}

TEST(QtUiServices, AMessageDuringABusyCommandShowsTheNormalPointer) {
  test::EnsureQtApplication();
  QtUiServices ui;
  std::optional<Qt::CursorShape> shownWith;
  // The timer fires inside the message box's own event loop. It notes the pointer shown there and
  // closes the box, without which Message would wait for a user.
  QTimer::singleShot(0, [&] {
    if (const QCursor* cursor = QApplication::overrideCursor()) shownWith = cursor->shape();
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  {
    BusyScope busy(ui);
    EXPECT_EQ(
        ui.Message(nullptr, "Title", "Text", {UiServices::Button::Ok}, UiServices::Icon::Critical),
        UiServices::Button::Ok);
    // After the message the busy pointer must be back, because the busy scope is still open.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  // An empty value would also fail here, so this proves that an arrow was set explicitly while the
  // box was open.
  EXPECT_EQ(shownWith, Qt::ArrowCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace pixwright
