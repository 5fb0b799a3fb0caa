/*
 * Offers three versions as radio buttons and turns the choice into a version code. Clicks keep
 * versionNumber_ up to date, GetVersion maps it, and cancelled_ becomes false just when OK is
 * pressed.
 */
#include "dialogs/frmVersion.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/FormHelpers.h"

namespace pixwright {

frmVersion::frmVersion(QWidget* parent) : QDialog(parent) {
  setObjectName("frmVersion");
  setWindowTitle("Select Version for New LIst");

  auto* frame = new QGroupBox("Version", this);
  frame->setObjectName("fraVersion");
  auto* options = new QVBoxLayout(frame);
  for (int i = 0; i < static_cast<int>(optVersion_.size()); ++i) {
    auto* option = new QRadioButton(QString("SK %1").arg(i + 1), frame);
    option->setObjectName(QString("optVersion_%1").arg(i));
    options->addWidget(option);
    optVersion_[i] = option;
    // i is captured by value, so each button keeps its own index: optVersion_0 sets 1,
    // optVersion_2 sets 3.
    connect(option, &QRadioButton::clicked, this, [this, i] { versionNumber_ = i + 1; });
  }

  auto* cmdOK = new QPushButton("OK", this);
  cmdOK->setObjectName("cmdOK");
  auto* cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    cancelled_ = false;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &frmVersion::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(buttons);

  // setChecked does not emit clicked, so the number has to be set by hand to match the preselected
  // SK 2 button.
  optVersion_[1]->setChecked(true);
  versionNumber_ = 2;
  // Closing the window counts as cancelling.
  cancelled_ = true;

  adjustSize();
  m_Code::CenterForm(*this);
}

std::int32_t frmVersion::GetVersion() const {
  switch (versionNumber_) {
    case 1:
      return 0x00000020;
    case 2:
      return 0x0000002D;
    case 3:
      // The constant is above the largest int32 value, so it is written unsigned and cast, giving
      // -15204296 with the same bits.
      return static_cast<std::int32_t>(0xFF180038u);
    default:
      return 0;
  }
}

void frmVersion::reject() {
  cancelled_ = true;
  QDialog::reject();
}

}  // namespace pixwright
