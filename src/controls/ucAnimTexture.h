#pragma once
// Shows one rectangle of the tile bitmap at a time, magnified twice, for the previews.
//
// picTexture is the magnified bitmap at a logical position inside the frame; the widget
// itself only covers the visible part, so tall bitmaps never make a widget beyond its limits.

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

class QFrame;

namespace pixwright {

class ucAnimTexture : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMagnification = 2;

  explicit ucAnimTexture(QWidget* parent = nullptr);
  ~ucAnimTexture() override;

  // A file that cannot be loaded leaves the control as it was and says why in *error.
  bool Init(const QString& fileName, QString* error = nullptr);
  void NoPicture();
  // Bitmap pixels; does nothing without a picture.
  void PutPicture(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  void StopAnim();
  bool HasPicture() const { return pictureLoaded_; }

  // Where the magnified bitmap lies in the frame's client area, and its size.
  QRect TextureRect() const { return textureRect_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class TextureArea;
  friend class TextureArea;

  void SetFrameClientSize(int width, int height);
  void PlaceTexture();

  QFrame* picFrame_;
  TextureArea* picTexture_;
  QImage picHid_;  // the bitmap at its own size
  QRect textureRect_;
  bool textureShown_ = true;
  bool pictureLoaded_ = false;
};

}  // namespace pixwright
