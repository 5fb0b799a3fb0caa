#pragma once
// Tab page 1, "Object Textures": the check list, the texture table and the draw list.

#include <QGroupBox>

class QLineEdit;

namespace pixwright {

class TextureListDocument;
class WorkingTables;
class RowTableView;

class ObjectTexturesTab : public QGroupBox {
  Q_OBJECT

 public:
  ObjectTexturesTab(TextureListDocument& document, WorkingTables& working,
                    QWidget* parent = nullptr);

  QLineEdit& TextureQty() { return *txtTextureQty_; }
  QLineEdit& TileQty() { return *txtTileQty_; }
  // The editing panel's empty state.
  void ResetEditing();

 private:
  QLineEdit* txtTextureNo_;
  QLineEdit* txtTextureQty_;
  QLineEdit* txtTileNo_;
  QLineEdit* txtTileQty_;
};

}  // namespace pixwright
