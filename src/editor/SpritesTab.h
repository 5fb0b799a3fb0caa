#pragma once
// Tab page 3, "Sprites Textures": the sprite table, its check list and its draw list.

#include <QGroupBox>

class QLineEdit;
class QLabel;

namespace pixwright {

class TextureListDocument;
class WorkingTables;

class SpritesTab : public QGroupBox {
  Q_OBJECT

 public:
  SpritesTab(TextureListDocument& document, WorkingTables& working, QWidget* parent = nullptr);

  QLineEdit& Num() { return *txtNum_; }
  void ResetEditing();

 private:
  QLineEdit* txtNo_;
  QLineEdit* txtNum_;
  QLabel* lblKey_;
};

}  // namespace pixwright
