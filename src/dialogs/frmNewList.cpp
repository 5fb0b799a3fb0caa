/*
 * Lets the user pick file names through three buttons and hands them back through the class's
 * getters. Each Choose method takes the options from FileOptions, asks ui_.OpenFile, and stores
 * the answer twice: in a member for the caller and in a read-only box for the user. ConfirmOk
 * accepts the dialog once the list and bitmap boxes are filled, while reject marks it as
 * cancelled. Names chosen before a cancel stay in the members, so IsCancelled tells whether they
 * count.
 */
#include "dialogs/frmNewList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/FormHelpers.h"
#include "editor/UiServices.h"

namespace pixwright {

namespace {

UiServices::FileDialogOptions FileOptions(UiServices& ui, const QString& title,
                                          const QString& filter, const QString& defaultSuffix) {
  UiServices::FileDialogOptions options;
  options.title = title;
  options.filter = filter;
  options.filterIndex = 1;
  options.defaultSuffix = defaultSuffix;
  options.initialFolder = ui.ProgramFolder();
  return options;
}

QLineEdit* NameBox(const QString& name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  // The names come from the file dialogs only.
  box->setReadOnly(true);
  box->setMinimumWidth(360);
  return box;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // With auto-default left on, a dialog turns a focused button into the one Enter presses.
  button->setAutoDefault(false);
  return button;
}

QLabel* Label(const QString& name, const QString& caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

frmNewList::frmNewList(UiServices& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
  setObjectName("frmNewList");
  setWindowTitle("New List");

  cmdList_ = Button("cmdList", "List File...", this);
  txtListFile_ = NameBox("txtListFile", this);
  cmdBitmap_ = Button("cmdBitmap", "Bitmap File...", this);
  txtBitmapFile_ = NameBox("txtBitmapFile", this);
  cmdLevelFile_ = Button("cmdLevelFile", "Level File...", this);
  txtLevelFile_ = NameBox("txtLevelFile", this);
  cmdOK_ = Button("cmdOK", "OK", this);
  cmdCancel_ = Button("cmdCancel", "Cancel", this);

  // Captions sit in column 1 on rows 0, 2 and 4, each directly above the box it names, with that
  // box's button in column 0.
  auto* grid = new QGridLayout;
  grid->addWidget(Label("lblListFile", "New List File", this), 0, 1);
  grid->addWidget(cmdList_, 1, 0);
  grid->addWidget(txtListFile_, 1, 1);
  grid->addWidget(Label("lblBitmapFile", "Bitmap File", this), 2, 1);
  grid->addWidget(cmdBitmap_, 3, 0);
  grid->addWidget(txtBitmapFile_, 3, 1);
  grid->addWidget(Label("lblLevelFile", "Level  File Source of Data", this), 4, 1);
  grid->addWidget(cmdLevelFile_, 5, 0);
  grid->addWidget(txtLevelFile_, 5, 1);

  auto* info = Label("lblInfo",
                     "If you want a texture list to modify a certain level, select a level file. "
                     "If you want to make a free, stand-alone list, do not select any level file.",
                     this);
  info->setWordWrap(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(info);
  layout->addLayout(buttons);

  connect(cmdList_, &QPushButton::clicked, this, &frmNewList::ChooseListFile);
  connect(cmdBitmap_, &QPushButton::clicked, this, &frmNewList::ChooseBitmapFile);
  connect(cmdLevelFile_, &QPushButton::clicked, this, &frmNewList::ChooseLevelFile);
  connect(cmdOK_, &QPushButton::clicked, this, &frmNewList::ConfirmOk);
  connect(cmdCancel_, &QPushButton::clicked, this, &frmNewList::reject);

  adjustSize();
  m_Code::CenterForm(*this);
}

void frmNewList::ChooseListFile() {
  auto options =
      FileOptions(ui_, "Create New Sunkeep List File", "SK Texture List (*.skt)|*.skt", "*.SKT");
  // The list is a new file, so its folder must exist but the file need not; an existing one calls
  // for confirmation.
  options.pathMustExist = true;
  options.confirmOverwrite = true;
  // A cancelled dialog yields no value, which becomes an empty string, so an earlier choice is
  // dropped and OK is refused until a new one is made.
  listFile_ = ui_.OpenFile(this, options).value_or(QString());
  txtListFile_->setText(listFile_);
}

void frmNewList::ChooseBitmapFile() {
  auto options = FileOptions(ui_, "Open Texture Bitmap", "Bitmap (*.bmp)|*.bmp", "*.BMP");
  options.pathMustExist = true;
  options.fileMustExist = true;
  bitmapFile_ = ui_.OpenFile(this, options).value_or(QString());
  txtBitmapFile_->setText(bitmapFile_);
}

void frmNewList::ChooseLevelFile() {
  auto options = FileOptions(ui_, "Open Sunkeep Level", "SK 2 (*.sk2)|*.sk2", "*.SK2");
  options.pathMustExist = true;
  options.fileMustExist = true;
  const std::optional<QString> chosen = ui_.OpenFile(this, options);
  // Cancelling removes an earlier choice.
  levelFile_ = chosen.value_or(QString());
  // The flag follows the name, so it is true exactly when a level file is chosen.
  fromLevel_ = !levelFile_.isEmpty();
  txtLevelFile_->setText(levelFile_);
}

// The first empty box gets the focus and a beep, and the dialog stays open. The level file is not
// checked, since a list can be made without one.
void frmNewList::ConfirmOk() {
  if (txtListFile_->text().isEmpty()) {
    txtListFile_->setFocus();
    ui_.Beep();
    return;
  }
  if (txtBitmapFile_->text().isEmpty()) {
    txtBitmapFile_->setFocus();
    ui_.Beep();
    return;
  }
  // Resets the flag a cancel may have left behind if the same dialog object is shown again.
  cancelled_ = false;
  accept();
}

void frmNewList::reject() {
  cancelled_ = true;
  QDialog::reject();
}

}  // namespace pixwright
