#pragma once
// Chooses the game version of a list made without a level file.

#include <QDialog>
#include <array>
#include <cstdint>

class QRadioButton;

namespace pixwright {

class frmVersion : public QDialog {
  Q_OBJECT

 public:
  explicit frmVersion(QWidget* parent = nullptr);

  // 0x00000020, 0x0000002D or 0xFF180038 for versions 1 to 3; 0 for anything else.
  std::int32_t GetVersion() const;
  bool IsCancelled() const { return cancelled_; }

 public slots:
  void reject() override;

 private:
  std::array<QRadioButton*, 3> optVersion_{};
  int versionNumber_ = 2;
  bool cancelled_ = true;
};

}  // namespace pixwright
