/*
 * Shows a bitmap magnified by a whole number in a framed viewport and signals scrolling, pointer
 * positions and selections to the host. Bitmap pixels times the zoom give view pixels, and view
 * pixels plus imageOffset_ give positions in the frame's client area. Loading, zooming, resizing
 * and releasing the left button all end in LayoutView, which, with a picture loaded, drops the
 * overlays and returns to the top-left corner, so the host must draw its overlays again
 * afterwards. Scrolling only changes imageOffset_ and keeps them. The inner widget holds no
 * picture state: it converts event positions and lets the owner paint and react.
 */
#include "controls/ucScrollPic.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/BitmapLoader.h"
#include "controls/Colors.h"

namespace pixwright {

namespace {

// Halves go to the even neighbour, as the host expects of the scroll reports.
int DivideRoundHalfEven(int value, int divisor) {
  // With divisor 8, 20 gives quotient 2 and remainder 4, an exact half, and stays at the even 2;
  // 60 gives 7 and 4 and moves on to 8. The sign is taken from value because a quotient of 0 has
  // lost it.
  const int quotient = value / divisor;
  const int remainder = value % divisor;
  const int twice = 2 * std::abs(remainder);
  const int sign = (value < 0) ? -1 : 1;
  if (twice > divisor || (twice == divisor && (quotient % 2) != 0)) return quotient + sign;
  return quotient;
}

// Any view pixel lies well inside this, and differences of clamped values cannot overflow.
constexpr std::int32_t kCoordinateLimit = std::int32_t{1} << 29;

int ClampCoordinate(std::int32_t v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }

// Callers multiply or subtract in 64 bits first; a result that does not fit an int sticks at the
// nearest limit instead of wrapping.
int ClampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

// The visible window onto the magnified bitmap: it covers only the part of the image that
// lies inside the viewport, so its coordinates plus the image offset are view pixels.
class ucScrollPic::ImageArea : public QWidget {
 public:
  ImageArea(ucScrollPic& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setObjectName("Picture2");
    setCursor(Qt::CrossCursor);
    // Without tracking, moves would arrive only while a button is held, and MousePos would fall
    // silent in between.
    setMouseTracking(true);
    // Qt then leaves the background alone, which is why PaintView fills its whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QPoint origin = ViewOrigin();
    // After this shift the painter takes view pixels: with the view scrolled right by 300 the
    // origin is 300, and view pixel 300 lands on the widget's column 0.
    painter.translate(-origin);
    owner_.PaintView(painter, event->rect().translated(origin));
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    owner_.ImageMouseMove(ViewPos(event), event->buttons());
  }
  void mousePressEvent(QMouseEvent* event) override {
    owner_.ImageMousePress(ViewPos(event), event->button());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    owner_.ImageMouseRelease(ViewPos(event), event->button());
  }
  void wheelEvent(QWheelEvent* event) override {
    // The position is moved from this widget to the frame's client area, the form HandleWheel
    // shares with the control's own wheelEvent.
    owner_.HandleWheel(
        event, event->position() + QPointF(pos() - owner_.picture1_->contentsRect().topLeft()));
  }

 private:
  // View pixel shown at this widget's (0, 0).
  QPoint ViewOrigin() const {
    return pos() - owner_.picture1_->contentsRect().topLeft() - owner_.imageOffset_;
  }
  QPointF ViewPos(const QMouseEvent* event) const { return event->position() + ViewOrigin(); }

  ucScrollPic& owner_;
};

ucScrollPic::ucScrollPic(QWidget* parent) : QWidget(parent) {
  picture1_ = new QFrame(this);
  picture1_->setObjectName("Picture1");
  picture1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture1_->setLineWidth(2);
  picture1_->setAutoFillBackground(true);
  QPalette palette = picture1_->palette();
  palette.setColor(QPalette::Window, LightYellow());
  picture1_->setPalette(palette);

  // Created before the scroll bars, so that these siblings stack above it.
  picture2_ = new ImageArea(*this, picture1_);
  picture2_->hide();

  hScroll1_ = new QScrollBar(Qt::Horizontal, picture1_);
  hScroll1_->setObjectName("HScroll1");
  vScroll1_ = new QScrollBar(Qt::Vertical, picture1_);
  vScroll1_->setObjectName("VScroll1");
  for (QScrollBar* bar : {hScroll1_, vScroll1_}) {
    bar->setRange(0, 0);
    bar->setSingleStep(kArrowStep);
    bar->setPageStep(kPageStep);
    // The view follows the value, not the thumb while it is dragged.
    bar->setTracking(false);
    // resizeEvent positions the bars by their current width and height, so they need a real size
    // before the first layout.
    bar->resize(bar->sizeHint());
    bar->hide();
  }
  connect(hScroll1_, &QScrollBar::valueChanged, this, &ucScrollPic::OnHorizontalValue);
  connect(vScroll1_, &QScrollBar::valueChanged, this, &ucScrollPic::OnVerticalValue);
}

ucScrollPic::~ucScrollPic() = default;

bool ucScrollPic::LoadOnePicture(const QString& strFileName, QString* error) {
  if (strFileName.isEmpty()) return true;
  // The file is decoded into a local first; the members change only once that has succeeded, which
  // keeps the previous view intact on failure.
  std::optional<QImage> image = LoadBitmapImage(strFileName, error);
  if (!image) return false;
  picture3_ = std::move(*image);
  bitmapWidth_ = picture3_.width();
  bitmapHeight_ = picture3_.height();
  pictureLoaded_ = true;
  LayoutView();
  return true;
}

// The zoom and the bitmap's size survive; LayoutView sees the cleared flag and just hides the
// image area and the bars.
void ucScrollPic::NoPicture() {
  picture3_ = QImage();
  overlays_.clear();
  pictureLoaded_ = false;
  picture2_->update();
  LayoutView();
}

void ucScrollPic::SetZoomFactor(int i) {
  // lastZoomSet_ starts at 0 while zoom_ starts at 1, so a first call with 1 is still accepted and
  // announced.
  if (i < kMinZoom || i > kMaxZoom || i == lastZoomSet_) return;
  zoom_ = i;
  lastZoomSet_ = i;
  LayoutView();
  // Emitted after the layout, so a slot reads the new image size and can add overlays that are not
  // wiped by this change.
  emit ZoomFactorChanged(i);
}

void ucScrollPic::RefreshPicture() {
  // Cleared before the bars move: their value handlers emit Change, and overlays a slot adds in
  // response then survive this call.
  overlays_.clear();
  imageWidth_ = ClampToInt(std::int64_t{bitmapWidth_} * zoom_);
  imageHeight_ = ClampToInt(std::int64_t{bitmapHeight_} * zoom_);
  PlaceImageArea();
  picture2_->update();
  // A bar already at 0 emits nothing. If both were scrolled, Change comes twice, the first time
  // still with the old vertical value.
  hScroll1_->setValue(0);
  vScroll1_->setValue(0);
}

void ucScrollPic::DrawContour(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                              std::int32_t color) {
  const QRect r = QRect(QPoint(ClampCoordinate(x1), ClampCoordinate(y1)),
                        QPoint(ClampCoordinate(x2), ClampCoordinate(y2)))
                      .normalized();
  // The bounds reach one pixel past the outline on every side, so the sight tests in AddOverlay
  // and PaintView do not drop an edge that touches the visible area.
  Overlay overlay{.kind = Overlay::Kind::Rectangle,
                  .p1 = r.topLeft(),
                  .p2 = r.bottomRight(),
                  .bounds = QRectF(r.adjusted(-1, -1, 1, 1)),
                  .color = ColorFromValue(color)};
  AddOverlay(std::move(overlay));
}

void ucScrollPic::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           std::int32_t color) {
  // A negative coordinate is drawn at 1, not at 0.
  auto fix = [](std::int32_t v) { return v < 0 ? 1 : ClampCoordinate(v); };
  const QPoint a(fix(x1), fix(y1));
  const QPoint b(fix(x2), fix(y2));
  Overlay overlay{.kind = Overlay::Kind::Line,
                  .p1 = a,
                  .p2 = b,
                  .bounds = QRectF(QRect(a, b).normalized().adjusted(-1, -1, 1, 1)),
                  .color = ColorFromValue(color)};
  AddOverlay(std::move(overlay));
}

void ucScrollPic::PutText(std::int32_t x, std::int32_t y, const QString& text, std::int32_t color) {
  // Measured in the control's font, written in the image area's; both are the default font.
  const QSizeF size = MeasureText(text);
  const double width = size.width();
  const double height = size.height();
  // The text is centred on (x, y): a text 30 wide and 14 high at (100, 50) starts at (85, 43).
  const QPointF topLeft(ClampCoordinate(x) - width / 2.0, ClampCoordinate(y) - height / 2.0);
  Overlay overlay{.kind = Overlay::Kind::Text,
                  .textTopLeft = topLeft,
                  .text = text,
                  .bounds = QRectF(topLeft, QSizeF(width, height)).adjusted(-2, -2, 2, 2),
                  .color = ColorFromValue(color)};
  AddOverlay(std::move(overlay));
}

QSizeF ucScrollPic::MeasureText(const QString& text) {
  // The host numbers thousands of outlines again after every repaint; shaping the same
  // numbers each time would cost more than drawing them.
  if (const auto found = textSizes_.constFind(text); found != textSizes_.constEnd()) {
    return *found;
  }
  if (!textMetrics_) textMetrics_.emplace(font());
  const QSizeF size(std::round(textMetrics_->horizontalAdvance(text)),
                    std::round(textMetrics_->height()));
  // The whole cache is emptied at the limit rather than single entries, which bounds its memory
  // without tracking their age.
  if (textSizes_.size() >= kTextSizeCacheLimit) textSizes_.clear();
  textSizes_.insert(text, size);
  return size;
}

void ucScrollPic::AddOverlay(Overlay overlay) {
  // The offset is minus the scroll values, so negating it gives the first visible view pixel.
  const QRectF visible(QPointF(imageOffset_) * -1.0, QSizeF(picture2_->size()));
  // Tested before the overlay is moved into the list. One out of sight needs no repaint now, since
  // scrolling to it updates the image area anyway.
  const bool inSight = picture2_->isVisible() && overlay.bounds.intersects(visible);
  overlays_.push_back(std::move(overlay));
  if (inSight) picture2_->update();
}

void ucScrollPic::PaintView(QPainter& painter, const QRect& viewRect) const {
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QRect imageRect(0, 0, imageWidth_, imageHeight_);
  const QRect area = viewRect.intersected(imageRect);
  // Covers the whole requested rectangle, including what lies beyond the image, because the widget
  // has no background of its own.
  painter.fillRect(viewRect, Qt::white);
  if (area.isEmpty() || picture3_.isNull()) return;

  // Only the bitmap pixels under the visible rectangle are magnified.
  const int z = zoom_;
  // At zoom 4 an area from 10 to 25 needs bitmap pixels 2 to 6: 10 / 4 is 2, and 25 / 4 + 1 is 7,
  // the exclusive end. The target then starts at 8, a multiple of the zoom, so pixel blocks keep
  // their place whatever part is repainted.
  const int sx0 = area.left() / z;
  const int sy0 = area.top() / z;
  const int sx1 = std::min(picture3_.width(), area.right() / z + 1);
  const int sy1 = std::min(picture3_.height(), area.bottom() / z + 1);
  if (sx1 > sx0 && sy1 > sy0) {
    const QRect source(sx0, sy0, sx1 - sx0, sy1 - sy0);
    const QRect target(sx0 * z, sy0 * z, source.width() * z, source.height() * z);
    if (z == 1) {
      painter.drawImage(target.topLeft(), picture3_, source);
    } else {
      painter.drawImage(target, picture3_, source);
    }
  }

  // Set only after the bitmap is drawn; it keeps outlines and texts that cross the border from
  // spilling outside the image.
  painter.setClipRect(area);
  const QRectF visible(area);
  QPen pen;
  pen.setWidth(1);
  // A cosmetic pen stays one pixel wide even if the caller's painter is scaled.
  pen.setCosmetic(true);
  const QFontMetricsF metrics(painter.font());
  for (const Overlay& overlay : overlays_) {
    if (!overlay.bounds.intersects(visible)) continue;
    pen.setColor(overlay.color);
    painter.setPen(pen);
    switch (overlay.kind) {
      case Overlay::Kind::Rectangle: {
        // Edges out of sight move to just outside it, so the painter sees small numbers.
        const QRect near = area.adjusted(-2, -2, 2, 2);
        // With an area starting at 100, a left edge at 40 moves to 98. That is still outside the
        // clip, so the edge stays unseen while the other edges keep their place.
        const QPoint p1(std::clamp(overlay.p1.x(), near.left(), near.right()),
                        std::clamp(overlay.p1.y(), near.top(), near.bottom()));
        const QPoint p2(std::clamp(overlay.p2.x(), near.left(), near.right()),
                        std::clamp(overlay.p2.y(), near.top(), near.bottom()));
        painter.setBrush(Qt::NoBrush);
        // A stroked QRect spans one pixel more than its size; the outline ends on p2.
        painter.drawRect(QRect(p1, p2).adjusted(0, 0, -1, -1));
        break;
      }
      case Overlay::Kind::Line:
        painter.drawLine(overlay.p1, overlay.p2);
        break;
      case Overlay::Kind::Text:
        // drawText expects the baseline, while the overlay stores the top-left corner; the ascent
        // is the distance between them.
        painter.drawText(overlay.textTopLeft + QPointF(0, metrics.ascent()), overlay.text);
        break;
    }
  }
}

void ucScrollPic::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    // The metrics and every cached size belong to the old font. Overlays already stored keep the
    // position computed with it.
    textMetrics_.reset();
    textSizes_.clear();
  }
  QWidget::changeEvent(event);
}

void ucScrollPic::resizeEvent(QResizeEvent*) {
  // The frame must have its new size before contentsRect is read, both here and in LayoutView.
  picture1_->setGeometry(rect());
  const QRect client = picture1_->contentsRect();
  vScroll1_->move(client.left() + client.width() - vScroll1_->width(), client.top());
  hScroll1_->move(client.left(), client.top() + client.height() - hScroll1_->height());
  LayoutView();
}

void ucScrollPic::LayoutView() {
  if (zoom_ == 0) {
    zoom_ = 1;
    lastZoomSet_ = 1;
  }
  if (!pictureLoaded_) {
    picture2_->hide();
    hScroll1_->hide();
    vScroll1_->hide();
    return;
  }
  // Reset before RefreshPicture places the image area, so the area starts at the top-left corner
  // even before the bars return to 0.
  imageOffset_ = QPoint(0, 0);
  picture2_->show();
  // Must come before imageWidth_ and imageHeight_ are read below, since it computes them for the
  // current zoom.
  RefreshPicture();
  hScroll1_->setMinimum(0);
  vScroll1_->setMinimum(0);

  const int w1 = picture1_->width();
  const int h1 = picture1_->height();
  const QRect client = picture1_->contentsRect();
  const int sw = client.width();
  const int sh = client.height();
  const int w2 = imageWidth_;
  const int h2 = imageHeight_;
  const int vWidth = vScroll1_->sizeHint().width();
  const int hHeight = hScroll1_->sizeHint().height();
  auto extra = [](int thickness) { return thickness >= 1 ? thickness + 5 : 0; };
  // The bars are children of the frame, so client coordinates are shifted past its border. Raising
  // keeps a bar above the image area, which spans the full client area.
  auto place = [&](QScrollBar* bar, int left, int top, int width, int height) {
    bar->setGeometry(client.left() + left, client.top() + top, std::max(0, width),
                     std::max(0, height));
    bar->show();
    bar->raise();
  };

  if (w1 < w2 && h1 < h2) {
    place(vScroll1_, sw - vWidth, 0, vWidth, sh - hHeight);
    place(hScroll1_, 0, sh - hHeight, sw - vWidth, hHeight);
    // A 1000 pixel image in a 400 pixel frame with a 16 pixel bar gets 1000 - 400 + 21 = 621. The
    // frame's border takes 4 pixels and the bar 16, leaving 380 visible, so the end of the range
    // shows up to 1001, just past the last column.
    hScroll1_->setMaximum(ClampToInt(std::int64_t{w2} - w1 + extra(vWidth)));
    vScroll1_->setMaximum(ClampToInt(std::int64_t{h2} - h1 + extra(hHeight)));
  } else if (w1 >= w2 && h1 < h2) {
    place(vScroll1_, sw - vWidth, 0, vWidth, sh);
    hScroll1_->hide();
    vScroll1_->setMaximum(h2 - h1);
  } else if (w1 < w2 && h1 >= h2) {
    vScroll1_->hide();
    place(hScroll1_, 0, sh - hHeight, sw, hHeight);
    hScroll1_->setMaximum(w2 - w1);
  } else {
    // RefreshPicture has set both bars to 0, so an axis without a bar rests at offset 0. The old
    // maximum stays on a hidden bar, which is why HandleWheel checks visibility before it sets a
    // value.
    hScroll1_->hide();
    vScroll1_->hide();
  }
}

void ucScrollPic::PlaceImageArea() {
  // The widget covers the intersection of the viewport's client area with the image.
  const QRect client = picture1_->contentsRect();
  // Scrolled by 300, a 1000 pixel image in a client area from 2 to 397 spans -298 to 701, and the
  // intersection is the whole client width.
  const QRect image(client.topLeft() + imageOffset_, QSize(imageWidth_, imageHeight_));
  const QRect shown = image.intersected(client);
  if (shown.isEmpty()) {
    picture2_->setGeometry(client.left(), client.top(), 0, 0);
  } else {
    picture2_->setGeometry(shown);
  }
  // Scrolling often leaves the geometry unchanged and only shifts what is shown, so the repaint
  // has to be requested explicitly.
  picture2_->update();
}

void ucScrollPic::OnHorizontalValue(int value) {
  // The offset is stored first, then the area placed, then the host told, so a slot on Change sees
  // the scrolled state.
  imageOffset_.setX(-value);
  PlaceImageArea();
  EmitChange();
}

void ucScrollPic::OnVerticalValue(int value) {
  imageOffset_.setY(-value);
  PlaceImageArea();
  EmitChange();
}

void ucScrollPic::EmitChange() {
  // Scroll values are view pixels and are reported in bitmap pixels, vertical first: at zoom 4 a
  // value of 50 is 12.5 and reports 12, while 70 is 17.5 and reports 18.
  emit Change(DivideRoundHalfEven(vScroll1_->value(), zoom_),
              DivideRoundHalfEven(hScroll1_->value(), zoom_));
}

void ucScrollPic::ImageMouseMove(QPointF viewPos, Qt::MouseButtons buttons) {
  // MousePos is in fractional bitmap pixels, so view pixel 10 at zoom 4 reports 2.5; MouseSelect
  // below stays in view pixels.
  emit MousePos(static_cast<float>(viewPos.x() / zoom_), static_cast<float>(viewPos.y() / zoom_));
  // An exact comparison: dragging with a second button held reports no selection.
  if (buttons == Qt::LeftButton) {
    emit MouseSelect(static_cast<float>(pressPoint_.x()), static_cast<float>(pressPoint_.y()),
                     static_cast<float>(viewPos.x()), static_cast<float>(viewPos.y()));
  }
}

void ucScrollPic::ImageMousePress(QPointF viewPos, Qt::MouseButton button) {
  // The button pressed, as on release: a left press with another button held still starts
  // the selection its release ends, so the release never reports a stale press point.
  if (button != Qt::LeftButton) return;
  pressPoint_ = viewPos;
  const float x = static_cast<float>(viewPos.x());
  const float y = static_cast<float>(viewPos.y());
  // Two equal points mark the start of a selection.
  emit MouseSelect(x, y, x, y);
}

void ucScrollPic::ImageMouseRelease(QPointF viewPos, Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  releasePoint_ = viewPos;
  // The layout comes before the signal, so an overlay the host draws for the finished selection is
  // not wiped. Both points are view pixels, which the jump back to the top-left corner does not
  // alter.
  LayoutView();
  emit MouseSelect(static_cast<float>(pressPoint_.x()), static_cast<float>(pressPoint_.y()),
                   static_cast<float>(releasePoint_.x()), static_cast<float>(releasePoint_.y()));
}

void ucScrollPic::wheelEvent(QWheelEvent* event) {
  HandleWheel(event, picture1_->mapFrom(this, event->position()) -
                         QPointF(picture1_->contentsRect().topLeft()));
}

void ucScrollPic::HandleWheel(QWheelEvent* event, QPointF inClient) {
  if (!pictureLoaded_) {
    // Ignoring the event lets a parent widget use the wheel when there is nothing to scroll.
    event->ignore();
    return;
  }
  const QPoint delta = event->angleDelta();
  // Qt reports 120 for one step of a common wheel. The division drops fractions: 240 is two
  // notches, 180 one, and anything below 120 none.
  const int notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120;
  if (notches == 0) {
    event->accept();
    return;
  }
  if (event->modifiers() & Qt::ControlModifier) {
    // Zoom about the pointer: the bitmap pixel under it stays under it.
    const QPointF bitmapPoint = (inClient - QPointF(imageOffset_)) / zoom_;
    const int newZoom = std::clamp(zoom_ + notches, kMinZoom, kMaxZoom);
    if (newZoom != zoom_) {
      // This resets the offset to 0, so bitmapPoint had to be taken before. With the pointer at
      // 100, a scroll of 300 and zoom 2 the point is 200; at zoom 3 the new scroll value is 200 *
      // 3 - 100 = 500.
      SetZoomFactor(newZoom);
      const QPointF target = bitmapPoint * zoom_ - inClient;
      // The bar limits the value to its range, so near the image's edges the pixel under the
      // pointer may shift.
      if (hScroll1_->isVisible()) hScroll1_->setValue(static_cast<int>(std::lround(target.x())));
      if (vScroll1_->isVisible()) vScroll1_->setValue(static_cast<int>(std::lround(target.y())));
    }
    event->accept();
    return;
  }
  const bool horizontal = (event->modifiers() & Qt::ShiftModifier) || delta.y() == 0;
  QScrollBar* bar = horizontal ? hScroll1_ : vScroll1_;
  // One notch moves 60 view pixels; a positive delta lowers the value and scrolls towards the
  // start.
  if (bar->isVisible()) bar->setValue(bar->value() - notches * 3 * kArrowStep);
  event->accept();
}

}  // namespace pixwright
