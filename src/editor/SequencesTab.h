#pragma once
// Tab page 4, "... and Sequences": the sequence table, the frame list and the preview.

#include <QGroupBox>

class QLabel;
class QLineEdit;

namespace pixwright {

class TextureListDocument;
class WorkingTables;
class ucAnimTexture;

class SequencesTab : public QGroupBox {
  Q_OBJECT

 public:
  SequencesTab(TextureListDocument& document, WorkingTables& working, QWidget* parent = nullptr);

  QLabel& AvailSTextures() { return *lblAvailSTextures_; }
  ucAnimTexture& Preview() { return *ucAnimTexture2_; }
  void ResetEditing();

 private:
  QLabel* lblAvailSTextures_;
  QLabel* lblSeqKey_;
  ucAnimTexture* ucAnimTexture2_;
};

}  // namespace pixwright
