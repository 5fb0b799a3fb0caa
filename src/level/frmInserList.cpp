/*
 * Runs the dialog that picks a list and a level, starts the insertion and reports how it went.
 * Choosing a list also proposes the level named inside it, and a separate button replaces that
 * level with another. The chosen names are kept in listFileName_ and levelFileName_, with a flag
 * for each saying whether a choice was made. The insertion opens both files again by name, so the
 * list and level objects kept here are not handed to it.
 */
#include "level/frmInserList.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <optional>

#include "controls/Colors.h"
#include "core/DigitStrings.h"
#include "dialogs/FormHelpers.h"
#include "editor/UiServices.h"
#include "level/C_LevelInfo.h"
#include "level/LevelInsertion.h"
#include "listfile/C_ListInfo.h"

namespace pixwright {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Coordinates are given in twips and converted here. The widget is returned in its own type, so
// that creating, placing and storing it fit in one expression.
template <class W>
W* Place(W* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
  return widget;
}

// Selectable text lets the user copy a path out of the label.
QLabel* BorderedLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

frmInserList::frmInserList(UiServices& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
  setObjectName("frmInserList");
  setWindowTitle(tr("Insert a List into a Level"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(Twips(7860), Twips(2130));

  Place(new QLabel(tr("Texture List FileList"), this), "Label1", 120, 120, 6195, 255);
  lblTextureList_ = Place(BorderedLabel(this), "lblTextureList", 120, 420, 6255, 315);
  cmdGetList_ = Place(new QPushButton(tr("Get List..."), this), "cmdGetList", 6540, 360, 1215, 375);
  Place(new QLabel(tr("Sunkeep Level File"), this), "Label2", 120, 840, 6195, 255);
  lblLevel_ = Place(BorderedLabel(this), "lblLevel", 120, 1140, 6255, 315);
  cmdGetLevel_ =
      Place(new QPushButton(tr("Get Level..."), this), "cmdGetLevel", 6540, 1080, 1215, 375);
  cmdInsert_ = Place(new QPushButton(tr("Insert"), this), "cmdInsert", 5280, 1620, 1215, 375);
  cmdCancel_ = Place(new QPushButton(tr("Cancel"), this), "cmdCancel", 6540, 1620, 1215, 375);
  // Shares the row of the Insert and Cancel buttons at top 1620 and ends where Cancel does (120 +
  // 7635 = 6540 + 1215 = 7755), so once shown and raised it covers both. The range set below
  // matches the 0..1000 that InsertListIntoLevel reports.
  ProgressBar1_ = Place(new QProgressBar(this), "ProgressBar1", 120, 1620, 7635, 375);
  ProgressBar1_->setRange(0, 1000);
  ProgressBar1_->setValue(0);
  ProgressBar1_->setTextVisible(false);
  ProgressBar1_->hide();

  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
  // one of them.
  for (QPushButton* b : {cmdGetList_, cmdGetLevel_, cmdInsert_, cmdCancel_}) {
    b->setAutoDefault(false);
  }
  cmdInsert_->setEnabled(false);

  // QDialog closes on Escape through reject(), which is what "Cancel" does.
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdGetList_, &QPushButton::clicked, this, [this] { cmdGetList_Click(); });
  connect(cmdGetLevel_, &QPushButton::clicked, this, [this] { cmdGetLevel_Click(); });
  connect(cmdInsert_, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });

  m_Code::CenterForm(*this);
}

frmInserList::~frmInserList() = default;

// Only the list decides; a missing level is met with a message in cmdInsert_Click.
void frmInserList::UpdateInsertButton() { cmdInsert_->setEnabled(listChosen_); }

void frmInserList::cmdGetList_Click() {
  UiServices::FileDialogOptions options;
  options.title = tr("Open Sunkeep Texture List");
  options.defaultSuffix = "*.SKT";
  options.filter = tr("SK (*.skt)|*.skt");
  options.filterIndex = 1;
  options.fileMustExist = true;
  options.initialFolder = ui_.ProgramFolder();
  const std::optional<QString> chosen = ui_.OpenFile(this, options);
  // Cancelling keeps the earlier choice, and the caption keeps showing what will be used.
  if (!chosen || chosen->isEmpty()) return;

  // Read into a fresh object, so a list that fails leaves the earlier choice whole.
  auto list = std::make_unique<C_ListInfo>();
  {
    BusyScope busy(ui_);
    if (list->InitForInsert(chosen->toStdString()) != C_ListInfo::kOk) {
      ui_.Message(
          this, windowTitle(),
          tr("The list file \"%1\" could not be read.\n%2").arg(*chosen, Q(list->LastError())),
          {UiServices::Button::Ok}, UiServices::Icon::Critical);
      return;
    }
  }
  listFileName_ = *chosen;
  list_ = std::move(list);
  // Must precede ChooseLevel(false), which takes the proposed level from this caption. Cancelling
  // the level there does not undo the choice of the list.
  lblLevel_->setText(Q(list_->LevelFileName()));
  ChooseLevel(false);
  listChosen_ = true;
  lblTextureList_->setText(listFileName_);
  // Needed even when ChooseLevel has already called it, because on the first choice listChosen_
  // was not yet set at that point.
  UpdateInsertButton();
}

void frmInserList::cmdGetLevel_Click() { ChooseLevel(true); }

void frmInserList::ChooseLevel(bool asking) {
  QString name;
  // A level the list names but that is not there (moved, another machine) is asked for.
  if (!asking && !lblLevel_->text().isEmpty() && QFileInfo::exists(lblLevel_->text())) {
    name = lblLevel_->text();
  } else {
    UiServices::FileDialogOptions options;
    options.title = tr("Open Sunkeep Level");
    options.defaultSuffix = "*.SK2";
    options.filter = tr("SK 2 (*.sk2)|*.sk2");
    options.filterIndex = 1;
    options.fileMustExist = true;
    options.initialFolder = ui_.ProgramFolder();
    const std::optional<QString> chosen = ui_.OpenFile(this, options);
    if (!chosen || chosen->isEmpty()) {
      // The caption may hold a name proposed by a list, so it is put back to the level last
      // accepted, or to nothing if there was none.
      lblLevel_->setText(levelFileName_);
      return;
    }
    name = *chosen;
  }
  BusyScope busy(ui_);
  auto level = std::make_unique<C_LevelInfo>();
  // The outcome of the walk is not looked at here: InsertListIntoLevel walks the file again and
  // reports why a level cannot be used.
  level->Init(name.toStdString());
  level_ = std::move(level);
  levelFileName_ = name;
  levelChosen_ = true;
  lblLevel_->setText(levelFileName_);
  UpdateInsertButton();
}

void frmInserList::cmdInsert_Click() {
  if (!listChosen_) return;
  const QString title = windowTitle();
  if (!levelChosen_) {
    ui_.Message(this, title, tr("Choose the level file first (\"Get Level...\")."),
                {UiServices::Button::Ok}, UiServices::Icon::Exclamation);
    return;
  }
  ProgressBar1_->setValue(0);
  ProgressBar1_->show();
  ProgressBar1_->raise();
  InsertResult result;
  {
    BusyScope busy(ui_);
    // Without an output name the new level becomes templevel.sk2 in the chosen level's folder. The
    // callback is called during the copy, on this same call, so it can use the dialog's members
    // directly.
    result = InsertListIntoLevel(
        listFileName_.toStdString(), levelFileName_.toStdString(), std::nullopt,
        ui_.ProgramFolder().toStdString(), [this](int permille) {
          ProgressBar1_->setValue(permille);
          ProgressBar1_->repaint();  // the copy runs without returning to the event loop
        });
  }
  ProgressBar1_->hide();
  ProgressBar1_->setValue(0);

  switch (result.status) {
    case InsertStatus::Written:
      // Set only on success, so a failed attempt keeps the name from an earlier one.
      newFileName_ = Q(result.newFile);
      ui_.Message(this, title,
                  tr("The new level was written to \"%1\" (%2 bytes). The level file \"%3\" "
                     "was not changed.")
                      .arg(newFileName_)
                      .arg(result.newLength)
                      .arg(levelFileName_),
                  {UiServices::Button::Ok}, UiServices::Icon::Information);
      break;
    // This text is built from the two version fields, so the result's message is not shown here.
    case InsertStatus::VersionsDiffer:
      ui_.Message(this, title,
                  tr("The list is for game version %1 and the level for game version %2: "
                     "nothing was written.")
                      .arg(Q(VersionText(result.listVersion)), Q(VersionText(result.levelVersion))),
                  {UiServices::Button::Ok}, UiServices::Icon::Exclamation);
      break;
    // These three share one box, since message already carries the cause.
    case InsertStatus::LevelUnusable:
    case InsertStatus::ListUnreadable:
    case InsertStatus::IoError:
      ui_.Message(this, title, tr("Nothing was written.\n%1").arg(Q(result.message)),
                  {UiServices::Button::Ok}, UiServices::Icon::Critical);
      break;
  }
}

}  // namespace pixwright
