/*
 * Tests a control that shows part of a bitmap at twice its size. Its picTexture child holds the
 * whole magnified bitmap, and picFrame is the window onto it: PutPicture sizes the frame and
 * shifts the texture to negative coordinates, so that the wanted part lies under the frame. The
 * tests check this geometry and compare grabbed pixels with TestBitmapColor, which gives the
 * expected colour at a bitmap position.
 */
#include "controls/ucAnimTexture.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QTemporaryDir>
#include <QTest>

#include "support/ui/QtTestApp.h"
#include "support/ui/TestBitmaps.h"

namespace pixwright {
namespace {

using test::TestBitmapColor;

class AnimTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureQtApplication();
    ASSERT_TRUE(dir_.isValid());
    control_ = std::make_unique<ucAnimTexture>();
    // The size matters: a later test asks for a frame larger than this.
    control_->resize(200, 150);
    control_->show();
    // Visibility checks and grabs need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(control_.get()));
    // The children are looked up by object name, so renaming one in the control makes the checks
    // below fail.
    frame_ = control_->findChild<QFrame*>("picFrame");
    texture_ = control_->findChild<QWidget*>("picTexture");
    ASSERT_NE(frame_, nullptr);
    ASSERT_NE(texture_, nullptr);
  }

  QString Bitmap(int width, int height) {
    // The size is part of the name, so bitmaps of different sizes can exist side by side.
    const QString path = dir_.filePath(QString("t%1x%2.bmp").arg(width).arg(height));
    EXPECT_FALSE(test::SaveTestBitmap(path, width, height).isEmpty());
    return path;
  }

  // What the frame's client area shows.
  QImage FrameClient() { return frame_->grab(frame_->contentsRect()).toImage(); }

  // Declared before control_ and so destroyed after it: the folder outlives the control that
  // loaded files from it.
  QTemporaryDir dir_;
  std::unique_ptr<ucAnimTexture> control_;
  // Owned by control_, as is texture_; neither is deleted here.
  QFrame* frame_ = nullptr;
  QWidget* texture_ = nullptr;
};

TEST_F(AnimTextureTest, PutPictureBeforeInitDoesNothing) {
  const QRect frameBefore = frame_->geometry();
  const QRect textureBefore = control_->TextureRect();
  control_->PutPicture(20, 300, 10, 8);
  EXPECT_FALSE(control_->HasPicture());
  EXPECT_EQ(frame_->geometry(), frameBefore);
  EXPECT_EQ(control_->TextureRect(), textureBefore);
}

TEST_F(AnimTextureTest, InitShowsTheTopLeftOfTheBitmapMagnifiedTwice) {
  QString error;
  ASSERT_TRUE(control_->Init(Bitmap(256, 512), &error)) << error.toStdString();
  EXPECT_TRUE(control_->HasPicture());
  EXPECT_EQ(frame_->geometry(), control_->rect());
  // Twice 256 by 512, far more than the control can show, so only the top left is visible.
  EXPECT_EQ(control_->TextureRect(), QRect(0, 0, 512, 1024));
  const QImage shown = FrameClient();
  EXPECT_EQ(shown.pixelColor(0, 0), TestBitmapColor(0, 0));
  EXPECT_EQ(shown.pixelColor(1, 1), TestBitmapColor(0, 0));
  // Screen pixels halve to bitmap pixels, rounding down: (2, 5) shows (1, 2).
  EXPECT_EQ(shown.pixelColor(2, 5), TestBitmapColor(1, 2));
}

TEST_F(AnimTextureTest, AFrameIsAWindowOntoTheMagnifiedBitmap) {
  ASSERT_TRUE(control_->Init(Bitmap(256, 512)));
  control_->PutPicture(20, 300, 10, 8);
  EXPECT_EQ(frame_->pos(), QPoint(0, 0));
  EXPECT_EQ(frame_->contentsRect().size(), QSize(20, 16));
  // The frame stays at the origin and the texture moves: 20 and 300 doubled and negated. The
  // frame's inner size is 10 by 8 doubled.
  EXPECT_EQ(control_->TextureRect().topLeft(), QPoint(-40, -600));
  EXPECT_TRUE(texture_->isVisible());
  const QImage shown = FrameClient();
  ASSERT_EQ(shown.size(), QSize(20, 16));
  EXPECT_EQ(shown.pixelColor(0, 0), TestBitmapColor(20, 300));
  EXPECT_EQ(shown.pixelColor(1, 1), TestBitmapColor(20, 300));
  // The last inner pixel halves to (9, 7), which added to the start (20, 300) gives (29, 307).
  EXPECT_EQ(shown.pixelColor(19, 15), TestBitmapColor(29, 307));

  // A frame larger than the control is cut off at the control's edge.
  control_->PutPicture(0, 0, 400, 400);
  EXPECT_LE(frame_->width(), control_->width());
  EXPECT_LE(frame_->height(), control_->height());
}

// StopAnim hides the texture and gives the frame the whole control again. NoPicture also drops the
// bitmap, after which PutPicture has no effect, just as before Init.
TEST_F(AnimTextureTest, StopAnimAndNoPicture) {
  ASSERT_TRUE(control_->Init(Bitmap(64, 64)));
  control_->PutPicture(4, 4, 8, 8);
  control_->StopAnim();
  EXPECT_FALSE(texture_->isVisible());
  EXPECT_EQ(frame_->geometry(), control_->rect());

  control_->NoPicture();
  EXPECT_FALSE(control_->HasPicture());
  const QRect frameBefore = frame_->geometry();
  control_->PutPicture(4, 4, 8, 8);
  EXPECT_EQ(frame_->geometry(), frameBefore);
}

TEST_F(AnimTextureTest, AFileThatCannotBeLoadedKeepsThePicture) {
  ASSERT_TRUE(control_->Init(Bitmap(64, 64)));
  QString error;
  EXPECT_FALSE(control_->Init(dir_.filePath("nothing.bmp"), &error));
  EXPECT_TRUE(error.contains("nothing.bmp")) << error.toStdString();
  EXPECT_TRUE(control_->HasPicture());
  // Still 64 doubled, so the failed load replaced neither the bitmap nor its size.
  EXPECT_EQ(control_->TextureRect().size(), QSize(128, 128));
}

}  // namespace
}  // namespace pixwright
