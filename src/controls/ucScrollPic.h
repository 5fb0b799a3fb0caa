#pragma once
// The tile bitmap at a whole-number zoom inside a fixed viewport, with scroll bars that appear
// only when the magnified bitmap does not fit, overlays drawn by the host and mouse reports.
//
// The image area is never a widget of the full magnified size (at zoom 8 a tall bitmap is far
// beyond what a widget may be): it is a window of the viewport's size that paints the visible
// part of the bitmap and of the overlays, at a logical offset of minus the scroll values.

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

class QFrame;
class QPainter;
class QScrollBar;

namespace pixwright {

class ucScrollPic : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinZoom = 1;
  static constexpr int kMaxZoom = 8;
  static constexpr int kArrowStep = 20;
  static constexpr int kPageStep = 250;

  explicit ucScrollPic(QWidget* parent = nullptr);
  ~ucScrollPic() override;

  // An empty name changes nothing and succeeds. A file that cannot be loaded leaves the
  // previous bitmap and view as they were and says in *error which file and why.
  bool LoadOnePicture(const QString& strFileName, QString* error = nullptr);
  void NoPicture();

  // The last loaded bitmap's size in bitmap pixels; kept after NoPicture.
  int PictureWidth() const { return bitmapWidth_; }
  int PictureHeight() const { return bitmapHeight_; }
  bool HasPicture() const { return pictureLoaded_; }

  int ZoomFactor() const { return zoom_; }
  // Values outside 1..8 and a repeat of the last accepted value are ignored.
  void SetZoomFactor(int i);

  // Repaints the bitmap without overlays and scrolls to the top-left corner.
  void RefreshPicture();

  // Overlays in view pixels; they stay until the next repaint.
  void DrawContour(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t color);
  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                std::int32_t color);
  void PutText(std::int32_t x, std::int32_t y, const QString& text, std::int32_t color);

  // The magnified image's size and its offset in the viewport (minus the scroll values).
  int ImageWidth() const { return imageWidth_; }
  int ImageHeight() const { return imageHeight_; }
  QPoint ImageOffset() const { return imageOffset_; }
  std::size_t OverlayCount() const { return overlays_.size(); }

  // Paints the view rectangle (view pixels) of the magnified image with its overlays; the
  // image area's paint routine, open for rendering off screen.
  void PaintView(QPainter& painter, const QRect& viewRect) const;

 signals:
  void Change(int verticalByZoom, int horizontalByZoom);
  void MousePos(float x, float y);
  void MouseSelect(float x1, float y1, float x2, float y2);
  // A zoom the setter accepted, whoever asked for it (the host or Ctrl with the wheel).
  void ZoomFactorChanged(int zoom);

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  class ImageArea;
  friend class ImageArea;

  struct Overlay {
    enum class Kind { Rectangle, Line, Text };
    Kind kind = Kind::Rectangle;
    QPoint p1{};
    QPoint p2{};
    QPointF textTopLeft{};
    QString text{};
    QRectF bounds{};  // view pixels, for skipping what is out of sight
    QColor color{};
  };

  void LayoutView();
  void PlaceImageArea();
  void OnHorizontalValue(int value);
  void OnVerticalValue(int value);
  void EmitChange();
  void AddOverlay(Overlay overlay);
  QSizeF MeasureText(const QString& text);

  // inClient: the pointer in the viewport's client coordinates.
  void HandleWheel(QWheelEvent* event, QPointF inClient);
  void ImageMouseMove(QPointF viewPos, Qt::MouseButtons buttons);
  void ImageMousePress(QPointF viewPos, Qt::MouseButton button);
  void ImageMouseRelease(QPointF viewPos, Qt::MouseButton button);

  QFrame* picture1_;
  ImageArea* picture2_;
  QImage picture3_;  // the bitmap at its own size
  QScrollBar* hScroll1_;
  QScrollBar* vScroll1_;

  bool pictureLoaded_ = false;
  int zoom_ = 1;
  int lastZoomSet_ = 0;
  int bitmapWidth_ = 0;
  int bitmapHeight_ = 0;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
  QPoint imageOffset_;
  QPointF pressPoint_;
  QPointF releasePoint_;
  std::vector<Overlay> overlays_;
  std::optional<QFontMetricsF> textMetrics_;  // of the control's font, for PutText
  static constexpr qsizetype kTextSizeCacheLimit = 65536;
  QHash<QString, QSizeF> textSizes_;
};

}  // namespace pixwright
