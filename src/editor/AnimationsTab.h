#pragma once
// Tab page 2, "...and Animations": the animation tables, the working lists and the preview.

#include <QGroupBox>

class QLabel;

namespace pixwright {

class TextureListDocument;
class WorkingTables;
class ucAnimTexture;

class AnimationsTab : public QGroupBox {
  Q_OBJECT

 public:
  AnimationsTab(TextureListDocument& document, WorkingTables& working, QWidget* parent = nullptr);

  QLabel& AnimTotal() { return *lblAnimTotal_; }
  ucAnimTexture& Preview() { return *ucAnimTexture1_; }
  void ResetEditing();

 private:
  QLabel* lblNextAnim_;
  QLabel* lblAnimTotal_;
  ucAnimTexture* ucAnimTexture1_;
};

}  // namespace pixwright
