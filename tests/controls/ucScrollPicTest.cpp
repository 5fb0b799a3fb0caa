/*
 * Checks a scrolling, zooming picture control as its user meets it: real mouse, wheel and scroll
 * bar input goes in, and signals, bar geometry and grabbed pixels come out. The fixture shows a
 * 300 x 200 control and turns each connected signal into an Event, so a test can compare both the
 * values and the order of what was reported. Tests load a generated bitmap whose colour at a pixel
 * can be computed again by TestBitmapColor, which shows exactly which bitmap pixel landed where.
 * Expected positions follow from one relation: bitmap pixel = (widget pixel + scroll value) /
 * zoom, rounded down.
 */
#include "controls/ucScrollPic.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QFrame>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <limits>

#include "support/ui/QtTestApp.h"
#include "support/ui/TestBitmaps.h"

namespace pixwright {
namespace {

using test::TestBitmapColor;

// One recorded signal. The arguments are doubles so that the int and float signals fit in one
// list; the equality is exact, which works because the expected values, such as 2.5, have exact
// binary forms.
struct Event {
  QString kind;
  std::vector<double> args;
  bool operator==(const Event&) const = default;
};

// GoogleTest finds this overload by argument type and uses it to show an Event in a failure
// message instead of its raw bytes.
void PrintTo(const Event& e, std::ostream* os) {
  *os << e.kind.toStdString() << "(";
  for (double a : e.args) *os << a << " ";
  *os << ")";
}

constexpr int kControlWidth = 300;
constexpr int kControlHeight = 200;
// Red sits in the lowest byte of these colours, so 0x0000FF is expected on screen as QColor(255,
// 0, 0) and 0xFF0000 as QColor(0, 0, 255).
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kGreen = 0x00FF00;
constexpr std::int32_t kBlue = 0xFF0000;

class ScrollPicTest : public ::testing::Test {
 protected:
  // The control is shown and exposed before the signals are connected, so nothing emitted while it
  // first appears gets into events_.
  void SetUp() override {
    test::EnsureQtApplication();
    ASSERT_TRUE(dir_.isValid());
    view_ = std::make_unique<ucScrollPic>();
    view_->resize(kControlWidth, kControlHeight);
    view_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    // Change carries the vertical value first. {"Change", {0, 2}} therefore means vertical 0 and
    // horizontal 2.
    QObject::connect(view_.get(), &ucScrollPic::Change, [this](int v, int h) {
      events_.push_back({"Change", {double(v), double(h)}});
    });
    QObject::connect(view_.get(), &ucScrollPic::MousePos, [this](float x, float y) {
      events_.push_back({"MousePos", {x, y}});
    });
    QObject::connect(view_.get(), &ucScrollPic::MouseSelect,
                     [this](float x1, float y1, float x2, float y2) {
                       events_.push_back({"MouseSelect", {x1, y1, x2, y2}});
                     });
  }

  // The file name is made from the size, so asking twice for the same size within a test writes
  // the same path again.
  QString Bitmap(int width, int height) {
    const QString path = dir_.filePath(QString("b%1x%2.bmp").arg(width).arg(height));
    EXPECT_FALSE(test::SaveTestBitmap(path, width, height).isEmpty());
    return path;
  }

  // Clears events_ at the end, so a test starts with only the signals it causes itself.
  void Load(int width, int height) {
    QString error;
    ASSERT_TRUE(view_->LoadOnePicture(Bitmap(width, height), &error)) << error.toStdString();
    events_.clear();
  }

  // Looks a child widget up by its object name, so renaming one in the control breaks these tests.
  // A missing child is recorded with EXPECT, as the ASSERT macros cannot be used in a function
  // that returns a value.
  template <typename T>
  T* Child(const char* name) {
    auto* child = view_->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QWidget* Picture2() { return Child<QWidget>("Picture2"); }
  QScrollBar* HScroll() { return Child<QScrollBar>("HScroll1"); }
  QScrollBar* VScroll() { return Child<QScrollBar>("VScroll1"); }
  // Grabs only the image area. Its pixel (0, 0) is the top left of what is scrolled into sight,
  // not of the bitmap.
  QImage Shown() { return Picture2()->grab().toImage(); }

  // Declared before view_, so the folder with the bitmaps is removed only after the control has
  // been destroyed.
  QTemporaryDir dir_;
  std::unique_ptr<ucScrollPic> view_;
  std::vector<Event> events_;
};

TEST_F(ScrollPicTest, NewControlShowsOnlyTheYellowViewport) {
  auto* picture1 = Child<QWidget>("Picture1");
  EXPECT_EQ(picture1->geometry(), view_->rect());
  EXPECT_FALSE(Picture2()->isVisible());
  EXPECT_FALSE(HScroll()->isVisible());
  EXPECT_FALSE(VScroll()->isVisible());
  EXPECT_EQ(view_->grab().toImage().pixelColor(kControlWidth / 2, kControlHeight / 2),
            QColor(255, 255, 192));
  EXPECT_EQ(view_->ZoomFactor(), 1);
  EXPECT_FALSE(view_->HasPicture());
}

// The bitmap size is given before zooming; the two flags say which bars must then be visible.
struct BarCase {
  const char* name;
  int width, height, zoom;
  bool horizontal, vertical;
};

class ScrollBarCases : public ScrollPicTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ScrollBarCases, BarsAppearAndSpanAsTheImageNeeds) {
  const BarCase c = GetParam();
  Load(c.width, c.height);
  view_->SetZoomFactor(c.zoom);
  QScrollBar* h = HScroll();
  QScrollBar* v = VScroll();
  EXPECT_EQ(h->isVisible(), c.horizontal);
  EXPECT_EQ(v->isVisible(), c.vertical);
  EXPECT_EQ(view_->ImageWidth(), c.width * c.zoom);
  EXPECT_EQ(view_->ImageHeight(), c.height * c.zoom);

  // The bars are placed inside the frame's contents, while the scroll ranges below are worked out
  // from the outer 300 x 200 size.
  const QRect client = Child<QFrame>("Picture1")->contentsRect();
  const int w2 = c.width * c.zoom;
  const int h2 = c.height * c.zoom;
  // The bar thickness depends on the widget style, so it is read from the bars instead of being
  // fixed here.
  const int vw = v->width();
  const int hh = h->height();
  // With both bars on, each one is shortened by the thickness of the other, which leaves the
  // bottom right corner free. The + 1 is needed because QRect::bottom() and right() name the last
  // pixel inside.
  if (c.horizontal && c.vertical) {
    EXPECT_EQ(h->geometry(),
              QRect(client.left(), client.bottom() + 1 - hh, client.width() - vw, hh));
    EXPECT_EQ(v->geometry(),
              QRect(client.right() + 1 - vw, client.top(), vw, client.height() - hh));
    // Each range grows by the thickness of the other bar plus 5. With bars 15 thick, an image 400
    // wide gives 400 - 300 + 15 + 5 = 120.
    EXPECT_EQ(h->maximum(), w2 - kControlWidth + vw + 5);
    EXPECT_EQ(v->maximum(), h2 - kControlHeight + hh + 5);
  } else if (c.horizontal) {
    EXPECT_EQ(h->geometry(), QRect(client.left(), client.bottom() + 1 - hh, client.width(), hh));
    // A single bar hides nothing along its own direction, so the range is just the overhang: 400 -
    // 300 = 100.
    EXPECT_EQ(h->maximum(), w2 - kControlWidth);
  } else if (c.vertical) {
    EXPECT_EQ(v->geometry(), QRect(client.right() + 1 - vw, client.top(), vw, client.height()));
    EXPECT_EQ(v->maximum(), h2 - kControlHeight);
  }
  EXPECT_EQ(h->minimum(), 0);
  EXPECT_EQ(v->minimum(), 0);
  // The image area never exceeds the viewport's client area.
  EXPECT_TRUE(client.contains(Picture2()->geometry()));
}

// An image of exactly 300 x 200 must show no bars, so the comparison is strict and uses the outer
// size. The last case fits at zoom 1 and needs bars only once it has grown to 400 x 320.
INSTANTIATE_TEST_SUITE_P(Layout, ScrollBarCases,
                         ::testing::Values(BarCase{"Neither", 100, 80, 1, false, false},
                                           BarCase{"ExactlyTheOuterSize", kControlWidth,
                                                   kControlHeight, 1, false, false},
                                           BarCase{"HorizontalOnly", 400, 80, 1, true, false},
                                           BarCase{"VerticalOnly", 100, 400, 1, false, true},
                                           BarCase{"Both", 400, 400, 1, true, true},
                                           BarCase{"BothOnlyAtZoomFour", 100, 80, 4, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers the rounding in Change, which reports bitmap pixels, while the bars and ImageOffset count
// zoomed view pixels.
TEST_F(ScrollPicTest, ScrollingMovesTheImageAndReportsHalvesToEven) {
  Load(600, 600);
  view_->SetZoomFactor(8);
  events_.clear();
  QScrollBar* h = HScroll();
  // A click on the arrow at the bar's far end steps by 20.
  const QPoint farArrow(h->width() - 4, h->height() / 2);
  QTest::mouseClick(h, Qt::LeftButton, {}, farArrow);
  EXPECT_EQ(h->value(), 20);
  EXPECT_EQ(view_->ImageOffset(), QPoint(-20, 0));
  QTest::mouseClick(h, Qt::LeftButton, {}, farArrow);
  QTest::mouseClick(h, Qt::LeftButton, {}, farArrow);
  // 20 / 8 = 2.5 gives 2, 40 / 8 = 5, 60 / 8 = 7.5 gives 8.
  EXPECT_EQ(events_,
            (std::vector<Event>{{"Change", {0, 2}}, {"Change", {0, 5}}, {"Change", {0, 8}}}));
  // View pixel 60 (bitmap pixel 7) is now at the image area's left edge.
  EXPECT_EQ(Shown().pixelColor(0, 0), TestBitmapColor(7, 0));

  events_.clear();
  // A page step is 250 view pixels, and 250 / 8 = 31.25 is reported as 31. The signal carries both
  // directions, so the horizontal 60 shows up again as 8.
  VScroll()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(view_->ImageOffset(), QPoint(-60, -250));
  EXPECT_EQ(events_, (std::vector<Event>{{"Change", {31, 8}}}));
}

// The zoomed image is 131072 rows tall, far beyond 16-bit coordinates. The last row must still be
// reachable and drawn from the right bitmap row.
TEST_F(ScrollPicTest, ATallBitmapAtZoomEightScrollsToItsLastRow) {
  constexpr int kWidth = 256;
  constexpr int kHeight = 64 * 256;
  Load(kWidth, kHeight);
  view_->SetZoomFactor(8);
  ASSERT_EQ(view_->ImageHeight(), 131072);
  QScrollBar* v = VScroll();
  const int hh = HScroll()->height();
  ASSERT_EQ(v->maximum(), 131072 - kControlHeight + hh + 5);
  // The image widget stays within the viewport however tall the zoomed image is; scrolling changes
  // what it draws, not its size.
  EXPECT_LE(Picture2()->height(), kControlHeight);
  events_.clear();
  v->triggerAction(QAbstractSlider::SliderToMaximum);
  const int value = v->value();
  ASSERT_EQ(value, v->maximum());
  // nearbyint rounds halves to even in the default rounding mode, which matches the rounding the
  // control reports.
  const int expected = static_cast<int>(std::nearbyint(value / 8.0));
  EXPECT_EQ(events_, (std::vector<Event>{{"Change", {double(expected), 0}}}));
  // With a bar 15 high the maximum is 130892, so the last image row, 131071, is at widget row 179.
  // The extra 5 in the range leave a small gap beneath it.
  const int lastRowInWidget = 131072 - 1 - value;
  ASSERT_LT(lastRowInWidget, Picture2()->height());
  const QImage shown = Shown();
  // Columns 0 to 7 all show bitmap column 0 at zoom 8. Moving to column 8 and up 8 rows reaches
  // the next bitmap pixel in both directions, which the line below checks.
  EXPECT_EQ(shown.pixelColor(3, lastRowInWidget), TestBitmapColor(0, kHeight - 1));
  EXPECT_EQ(shown.pixelColor(8, lastRowInWidget - 8), TestBitmapColor(1, kHeight - 2));
}

// Overlays serve as the probe for a repaint here: a repaint drops them, so a count that stays at 1
// proves that the call did nothing.
TEST_F(ScrollPicTest, ZoomSetterRules) {
  Load(600, 600);
  // Scrolls away from the origin first; otherwise the return to the origin could not be seen.
  HScroll()->setValue(40);
  view_->DrawContour(1, 1, 5, 5, kRed);
  events_.clear();
  // The last accepted value starts at 0, so 1 on a new control repaints and scrolls home.
  view_->SetZoomFactor(1);
  EXPECT_EQ(view_->OverlayCount(), 0u);
  EXPECT_EQ(events_, (std::vector<Event>{{"Change", {0, 0}}}));

  view_->DrawContour(1, 1, 5, 5, kRed);
  // 1 is ignored now because it equals the last accepted value; 0, -3 and 9 are ignored because
  // they are out of range.
  for (int ignored : {1, 0, -3, 9}) {
    view_->SetZoomFactor(ignored);
    EXPECT_EQ(view_->ZoomFactor(), 1) << ignored;
    EXPECT_EQ(view_->OverlayCount(), 1u) << ignored;
  }
  view_->SetZoomFactor(2);
  EXPECT_EQ(view_->ZoomFactor(), 2);
  EXPECT_EQ(view_->ImageWidth(), 1200);
  EXPECT_EQ(view_->OverlayCount(), 0u);
  // At zoom 2, widget pixel (3, 5) shows bitmap pixel (3 / 2, 5 / 2) = (1, 2).
  EXPECT_EQ(Shown().pixelColor(3, 5), TestBitmapColor(1, 2));
}

TEST_F(ScrollPicTest, LoadingAndClearing) {
  Load(120, 90);
  const QString stale = dir_.filePath("broken.bmp");
  {
    // The inner block closes the file, so its bytes are on disk before the control tries to load
    // it.
    QFile file(stale);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM this is no bitmap");
  }
  QString error;
  EXPECT_FALSE(view_->LoadOnePicture(stale, &error));
  EXPECT_TRUE(error.contains("broken.bmp")) << error.toStdString();
  EXPECT_FALSE(view_->LoadOnePicture(dir_.filePath("missing.bmp"), &error));
  EXPECT_TRUE(error.contains("missing.bmp")) << error.toStdString();
  // Neither failed load may disturb the picture that is already there.
  EXPECT_TRUE(view_->HasPicture());
  EXPECT_EQ(view_->PictureWidth(), 120);

  view_->DrawLine(0, 0, 10, 10, kRed);
  // An empty path counts as success but leaves everything alone: the overlay survives and no
  // signal is sent.
  EXPECT_TRUE(view_->LoadOnePicture(QString()));
  EXPECT_EQ(view_->OverlayCount(), 1u);
  EXPECT_TRUE(events_.empty());

  view_->NoPicture();
  EXPECT_FALSE(view_->HasPicture());
  EXPECT_FALSE(Picture2()->isVisible());
  // The size of the last picture stays readable after NoPicture, so HasPicture is the way to tell
  // whether one is present.
  EXPECT_EQ(view_->PictureWidth(), 120);
  EXPECT_EQ(view_->PictureHeight(), 90);
}

// The declared pixels would need 30000 x 30000 x 3 = 2,700,000,000 bytes. The load must fail with
// an error that names the file and the size.
TEST_F(ScrollPicTest, ABitmapClaimingMorePixelsThanItsFileHoldsIsRefused) {
  // A 54-byte header declaring 30000 x 30000 pixels of 24 bits and no pixel data.
  QByteArray header(54, '\0');
  // Stores the value lowest byte first, as the bitmap format wants: 30000 is 0x7530 and becomes 30
  // 75 00 00.
  auto put32 = [&](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) header[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  header[0] = 'B';
  header[1] = 'M';
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  // Width and height are the 32-bit fields at offsets 18 and 22 of the bitmap header.
  put32(18, 30000);
  put32(22, 30000);
  header[26] = 1;
  header[28] = 24;
  const QString path = dir_.filePath("liar.bmp");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(header);
  file.close();
  QString error;
  EXPECT_FALSE(view_->LoadOnePicture(path, &error));
  EXPECT_TRUE(error.contains("liar.bmp") && error.contains("30000")) << error.toStdString();
  EXPECT_FALSE(view_->HasPicture());
}

// Releasing the button repaints, which scrolls to the origin, and only then reports the selection.
// The end point must still use the old scroll value: 60 + 20 = 80, not 60.
TEST_F(ScrollPicTest, LeftDragReportsSelectionAndReleaseRepaintsFirst) {
  Load(600, 600);
  HScroll()->setValue(20);
  view_->DrawContour(30, 30, 50, 50, kRed);
  events_.clear();
  QWidget* area = Picture2();
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(area, QPoint(50, 40));
  // The drag itself does not repaint, so the overlay is still there until the release.
  EXPECT_EQ(view_->OverlayCount(), 1u);
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(60, 50));
  // Coordinates are view pixels of the image, so the 20 scrolled pixels count.
  const std::vector<Event> expected{{"MouseSelect", {30, 10, 30, 10}},
                                    {"MousePos", {70, 40}},
                                    {"MouseSelect", {30, 10, 70, 40}},
                                    {"Change", {0, 0}},
                                    {"MouseSelect", {30, 10, 80, 50}}};
  EXPECT_EQ(events_, expected);
  EXPECT_EQ(view_->OverlayCount(), 0u);
  EXPECT_EQ(view_->ImageOffset(), QPoint(0, 0));
}

// Positions are reported in bitmap pixels with fractions: (5, 7) at zoom 2 gives (2.5, 3.5).
// Pressing and releasing the right button adds no event.
TEST_F(ScrollPicTest, MovesWithOtherButtonsReportOnlyThePosition) {
  Load(600, 600);
  view_->SetZoomFactor(2);
  QWidget* area = Picture2();
  events_.clear();
  QTest::mouseMove(area, QPoint(5, 7));
  QTest::mousePress(area, Qt::RightButton, {}, QPoint(5, 7));
  QTest::mouseMove(area, QPoint(9, 7));
  QTest::mouseRelease(area, Qt::RightButton, {}, QPoint(9, 7));
  // Left and right held together is not a selection either.
  QMouseEvent both(QEvent::MouseMove, QPointF(11, 13), area->mapToGlobal(QPointF(11, 13)),
                   Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(area, &both);
  const std::vector<Event> expected{
      {"MousePos", {2.5, 3.5}}, {"MousePos", {4.5, 3.5}}, {"MousePos", {5.5, 6.5}}};
  EXPECT_EQ(events_, expected);
}

TEST_F(ScrollPicTest, ALeftPressWithTheRightHeldIsTheSelectionItsReleaseEnds) {
  Load(600, 600);
  QWidget* area = Picture2();
  // By Qt's convention button is the one that changed, and held is the state after the event, so a
  // release no longer lists its own button.
  auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, area->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
  };
  // A finished selection at (3, 3) comes first. If the later left press were ignored, its release
  // would report this old start instead of (12, 14).
  send(QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPointF(3, 3), Qt::LeftButton, Qt::NoButton);
  events_.clear();
  send(QEvent::MouseButtonPress, QPointF(40, 30), Qt::RightButton, Qt::RightButton);
  send(QEvent::MouseButtonPress, QPointF(12, 14), Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
  send(QEvent::MouseButtonRelease, QPointF(20, 25), Qt::LeftButton, Qt::RightButton);
  // No Change is expected between the two: the bars already stand at 0, so the repaint has nothing
  // to scroll back.
  const std::vector<Event> expected{{"MouseSelect", {12, 14, 12, 14}},
                                    {"MouseSelect", {12, 14, 20, 25}}};
  EXPECT_EQ(events_, expected);
}

TEST_F(ScrollPicTest, OverlaysStayWhileScrollingUntilTheNextRepaint) {
  Load(600, 600);
  // White bitmap area under the overlay: pick a spot and compare with the bitmap.
  view_->DrawContour(400, 10, 420, 30, kRed);
  // The line starts left of the image. Columns 1 to 40 must be painted, with the end point
  // included, while column 0 keeps the bitmap.
  view_->DrawLine(-5, 60, 40, 60, kGreen);
  QImage shown = Shown();
  EXPECT_EQ(shown.pixelColor(1, 60), QColor(0, 255, 0));
  EXPECT_EQ(shown.pixelColor(40, 60), QColor(0, 255, 0));
  EXPECT_EQ(shown.pixelColor(0, 60), TestBitmapColor(0, 60));

  // Brings the contour into sight: its corners at 400 and 420 move to widget columns 150 and 170.
  HScroll()->setValue(250);
  shown = Shown();
  EXPECT_EQ(shown.pixelColor(150, 10), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixelColor(170, 30), QColor(255, 0, 0));
  // The inside of a contour is not filled, and the pixel just past its lower right corner is
  // untouched.
  EXPECT_EQ(shown.pixelColor(160, 20), TestBitmapColor(410, 20));
  EXPECT_EQ(shown.pixelColor(171, 31), TestBitmapColor(421, 31));

  // Coordinates at the ends of the 32-bit range draw the edges that are in sight.
  view_->DrawContour(std::numeric_limits<std::int32_t>::min(), 80,
                     std::numeric_limits<std::int32_t>::max(), 90, kBlue);
  shown = Shown();
  // Only the horizontal edges at rows 80 and 90 cross the view. Subtracting the scroll value of
  // 250 from the smallest 32-bit number would leave the 32-bit range, so this case guards the
  // arithmetic.
  EXPECT_EQ(shown.pixelColor(0, 80), QColor(0, 0, 255));
  EXPECT_EQ(shown.pixelColor(shown.width() - 1, 90), QColor(0, 0, 255));
  EXPECT_EQ(shown.pixelColor(5, 85), TestBitmapColor(255, 85));

  // Refreshing both drops the overlays and scrolls back to the origin.
  view_->RefreshPicture();
  EXPECT_EQ(view_->ImageOffset(), QPoint(0, 0));
  EXPECT_EQ(Shown().pixelColor(1, 60), TestBitmapColor(1, 60));
}

TEST_F(ScrollPicTest, PutTextIsCentredOnItsPoint) {
  Load(400, 300);
  const QString text = "1234";
  view_->PutText(100, 50, text, kBlue);
  const QFontMetricsF metrics(view_->font());
  const double width = std::round(metrics.horizontalAdvance(text));
  const double height = std::round(metrics.height());
  const QRectF box(100 - width / 2, 50 - height / 2, width, height);
  const QImage shown = Shown();
  // Bounding box of the pixels that differ from the bitmap. At zoom 1 and without scrolling,
  // widget and bitmap coordinates are the same, so the two colours can be compared directly.
  QRect ink;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QColor c = shown.pixelColor(x, y);
      const QColor under = TestBitmapColor(x, y);
      if (c != under) ink |= QRect(x, y, 1, 1);
    }
  }
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(QRectF(ink))) << ink.x() << "," << ink.y();
  // Allows 3 pixels, because the visible ink of the glyphs need not be centred within their
  // advance width.
  EXPECT_NEAR(ink.center().x(), 100, 3);
}

TEST_F(ScrollPicTest, WheelScrollsAndCtrlWheelZoomsAboutThePointer) {
  Load(600, 600);
  QWidget* area = Picture2();
  // A delta of 120 is one notch of a usual wheel, and a negative one turns towards the user.
  auto wheel = [&](QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(QPointF(at), area->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &event);
  };
  wheel(QPoint(10, 10), -120, Qt::NoModifier);
  EXPECT_EQ(VScroll()->value(), 60);
  EXPECT_EQ(events_, (std::vector<Event>{{"Change", {60, 0}}}));

  events_.clear();
  // Bitmap pixel (50, 100) is under the pointer at (50, 40) before and after zooming.
  wheel(QPoint(50, 40), 120, Qt::ControlModifier);
  EXPECT_EQ(view_->ZoomFactor(), 2);
  EXPECT_EQ(HScroll()->value(), 50);
  EXPECT_EQ(VScroll()->value(), 160);
  EXPECT_EQ(Shown().pixelColor(50, 40), TestBitmapColor(50, 100));
  // Zooming first scrolls to the origin and then to the new place. Only the first and last events
  // are checked, so the bars may report steps in between.
  EXPECT_EQ(events_.front(), (Event{"Change", {0, 0}}));
  EXPECT_EQ(events_.back(), (Event{"Change", {80, 25}}));
}

}  // namespace
}  // namespace pixwright
