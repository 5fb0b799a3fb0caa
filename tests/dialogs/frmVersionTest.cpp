/*
 * Tests the dialog that asks for the version of a new list: radio buttons, OK and Cancel are
 * clicked, then GetVersion and IsCancelled are read. A parameterised suite goes through the three
 * options, and the other tests cover the captions, the untouched default and the ways to cancel.
 */
#include "dialogs/frmVersion.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/ui/QtTestApp.h"

namespace pixwright {
namespace {

class VersionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureQtApplication();
    dialog_ = std::make_unique<frmVersion>();
    dialog_->show();
  }
  QRadioButton* Option(int i) {
    // The object names count from 0, the captions from 1: optVersion_0 is "SK 1".
    return dialog_->findChild<QRadioButton*>(QString("optVersion_%1").arg(i));
  }
  void Click(const char* name) {
    QTest::mouseClick(dialog_->findChild<QPushButton*>(name), Qt::LeftButton);
  }

  std::unique_ptr<frmVersion> dialog_;
};

TEST_F(VersionTest, CaptionsAndTheSecondVersionChosenAtStart) {
  EXPECT_EQ(dialog_->windowTitle(), "Select Version for New LIst");
  auto* frame = dialog_->findChild<QGroupBox*>("fraVersion");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->title(), "Version");
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(Option(i), nullptr) << i;
    EXPECT_EQ(Option(i)->text(), QString("SK %1").arg(i + 1));
    // Exactly one option may be checked at the start, index 1.
    EXPECT_EQ(Option(i)->isChecked(), i == 1);
  }
  EXPECT_EQ(dialog_->findChild<QPushButton*>("cmdOK")->text(), "OK");
  EXPECT_EQ(dialog_->findChild<QPushButton*>("cmdCancel")->text(), "Cancel");
}

TEST_F(VersionTest, OkUntouchedGivesVersionTwo) {
  Click("cmdOK");
  EXPECT_FALSE(dialog_->IsCancelled());
  EXPECT_EQ(dialog_->GetVersion(), 0x0000002D);
}

class VersionChoice : public VersionTest,
                      public ::testing::WithParamInterface<std::pair<int, std::int32_t>> {};

// Index 1 is already checked when the dialog opens, so there the click must leave the choice as it
// is.
TEST_P(VersionChoice, EachOptionGivesItsVersionNumber) {
  const auto [index, expected] = GetParam();
  // Clicks on the round indicator, as a user does.
  QTest::mouseClick(Option(index), Qt::LeftButton, {}, QPoint(6, Option(index)->height() / 2));
  Click("cmdOK");
  EXPECT_FALSE(dialog_->IsCancelled());
  EXPECT_EQ(dialog_->GetVersion(), expected);
}

// 0xFF180038 does not fit a positive 32-bit integer. The cast turns it into -15204296, where
// braces as in the other two would be a narrowing error.
INSTANTIATE_TEST_SUITE_P(Options, VersionChoice,
                         ::testing::Values(std::pair{0, std::int32_t{0x00000020}},
                                           std::pair{1, std::int32_t{0x0000002D}},
                                           std::pair{2, static_cast<std::int32_t>(0xFF180038u)}));

TEST_F(VersionTest, CancelAndClosingReportCancelled) {
  Click("cmdCancel");
  EXPECT_TRUE(dialog_->IsCancelled());
  // A new dialog, closed as a window, must report the same as one left with Cancel.
  frmVersion closed;
  closed.show();
  closed.close();
  EXPECT_TRUE(closed.IsCancelled());
  EXPECT_FALSE(closed.isVisible());
}

}  // namespace
}  // namespace pixwright
