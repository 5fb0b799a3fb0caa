/*
 * Shows a window into a picture at a fixed magnification, moved from frame to frame for an
 * animation. Init loads the picture, PutPicture chooses the part to show, and StopAnim hides it
 * until the next PutPicture. They all work by changing textureRect_, the place of the whole
 * magnified picture relative to the frame's client area, and then calling PlaceTexture. That fits
 * the inner widget to the visible part, and its paint handler works back from its position to the
 * bitmap pixels.
 */
#include "controls/ucAnimTexture.h"

#include <QFrame>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <limits>

#include "controls/BitmapLoader.h"
#include "controls/Colors.h"

namespace pixwright {

namespace {

// The callers multiply in 64 bits and narrow here, so an extreme coordinate ends at the int limit
// instead of wrapping round.
int ClampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

// The visible part of the magnified bitmap; it paints the bitmap at twice its size, placed at
// the owner's logical texture rectangle.
class ucAnimTexture::TextureArea : public QWidget {
 public:
  TextureArea(ucAnimTexture& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setObjectName("picTexture");
    // Tells Qt not to clear the background, so paintEvent must fill the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(event->rect(), LightYellow());
    const QImage& bitmap = owner_.picHid_;
    if (!owner_.pictureLoaded_ || bitmap.isNull()) return;
    // Widget (0, 0) shows the magnified pixel at this position.
    const QRect client = owner_.picFrame_->contentsRect();
    // After PutPicture with x = 10 the texture's left edge is at -20. The widget sits at the
    // client's left edge, so the origin is 0 - (-20) = 20, which is bitmap pixel 10 magnified.
    const QPoint origin = pos() - client.topLeft() - owner_.textureRect_.topLeft();
    const QRect wanted = event->rect().translated(origin);
    constexpr int m = kMagnification;
    const QRect magnified(0, 0, bitmap.width() * m, bitmap.height() * m);
    const QRect area = wanted.intersected(magnified);
    if (area.isEmpty()) return;
    // Widened to whole bitmap pixels so that a partial repaint lines up with its surroundings.
    // QRect's right edge is inclusive: magnified columns 3 to 6 need bitmap columns 1 to 3, a
    // width of 3, drawn at columns 2 to 7.
    const QRect source(area.left() / m, area.top() / m, area.right() / m - area.left() / m + 1,
                       area.bottom() / m - area.top() / m + 1);
    const QRect target(source.left() * m, source.top() * m, source.width() * m,
                       source.height() * m);
    // The target is in magnified picture coordinates; this shifts them to the widget's own.
    painter.translate(-origin);
    painter.drawImage(target, bitmap, source);
  }

 private:
  ucAnimTexture& owner_;
};

ucAnimTexture::ucAnimTexture(QWidget* parent) : QWidget(parent) {
  picFrame_ = new QFrame(this);
  picFrame_->setObjectName("picFrame");
  picFrame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picFrame_->setLineWidth(2);
  picFrame_->setAutoFillBackground(true);
  // As a child of the frame, the area is clipped by it, so the frame has to exist first.
  picTexture_ = new TextureArea(*this, picFrame_);
}

ucAnimTexture::~ucAnimTexture() = default;

bool ucAnimTexture::Init(const QString& fileName, QString* error) {
  std::optional<QImage> image = LoadBitmapImage(fileName, error);
  // A failed load leaves the earlier picture and its position as they were.
  if (!image) return false;
  picHid_ = std::move(*image);
  textureRect_ = QRect(0, 0, ClampToInt(std::int64_t{picHid_.width()} * kMagnification),
                       ClampToInt(std::int64_t{picHid_.height()} * kMagnification));
  textureShown_ = true;
  pictureLoaded_ = true;
  // Undoes the smaller frame that an earlier PutPicture may have set.
  picFrame_->setGeometry(rect());
  PlaceTexture();
  return true;
}

// textureRect_ stays as it was, so the area keeps its place and paints plain yellow.
void ucAnimTexture::NoPicture() {
  picHid_ = QImage();
  pictureLoaded_ = false;
  textureShown_ = true;
  PlaceTexture();
}

// Takes bitmap pixels. Moving the texture left and up by the magnified x and y brings that pixel
// to the client's corner, and the frame then shrinks to the wanted size.
void ucAnimTexture::PutPicture(std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height) {
  if (!pictureLoaded_) return;
  textureShown_ = true;
  textureRect_.moveTo(ClampToInt(-std::int64_t{x} * kMagnification),
                      ClampToInt(-std::int64_t{y} * kMagnification));
  SetFrameClientSize(ClampToInt(std::int64_t{width} * kMagnification),
                     ClampToInt(std::int64_t{height} * kMagnification));
  PlaceTexture();
}

// The picture stays loaded, so the next PutPicture can show it again without another Init.
void ucAnimTexture::StopAnim() {
  textureShown_ = false;
  picFrame_->setGeometry(rect());
  PlaceTexture();
}

// Puts the frame back to full size and the texture back to its corner, so a part chosen by
// PutPicture is lost until the next call. Without a picture the texture fills the client area,
// which then shows yellow.
void ucAnimTexture::resizeEvent(QResizeEvent*) {
  picFrame_->setGeometry(rect());
  textureRect_ = QRect(QPoint(0, 0), picFrame_->contentsRect().size());
  if (pictureLoaded_) {
    textureRect_.setSize(QSize(ClampToInt(std::int64_t{picHid_.width()} * kMagnification),
                               ClampToInt(std::int64_t{picHid_.height()} * kMagnification)));
  }
  PlaceTexture();
}

void ucAnimTexture::SetFrameClientSize(int width, int height) {
  // The frame's client area is the wanted window; what passes the control's edge is cut off,
  // so the frame never grows beyond it.
  const int border = picFrame_->frameWidth();
  // With a border of 2 and a control 100 wide, a client width of 64 gives 68, while 128 would give
  // 132 and is cut to 100. The max keeps the upper bound from falling below 0, which std::clamp
  // requires.
  const int outerWidth = std::clamp<std::int64_t>(std::int64_t{width} + 2 * border, 0,
                                                  std::max(this->width(), 2 * border));
  const int outerHeight = std::clamp<std::int64_t>(std::int64_t{height} + 2 * border, 0,
                                                   std::max(this->height(), 2 * border));
  picFrame_->setGeometry(0, 0, outerWidth, outerHeight);
}

// Has to run after each change to the frame, textureRect_ or textureShown_. The widget gets just
// the visible part of the texture, so its size is bounded by the frame however large the picture
// is.
void ucAnimTexture::PlaceTexture() {
  const QRect client = picFrame_->contentsRect();
  const QRect shown = textureRect_.translated(client.topLeft()).intersected(client);
  picTexture_->setVisible(textureShown_ && !shown.isEmpty());
  if (!shown.isEmpty()) picTexture_->setGeometry(shown);
  // Moving from one part to another of the same size leaves the geometry unchanged, and Qt
  // wouldn't repaint by itself.
  picTexture_->update();
}

}  // namespace pixwright
