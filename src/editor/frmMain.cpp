/*
 * Runs the editor's main window: it builds the menus, bitmap view, statistics and five tab pages,
 * and carries out the commands that create, open, import, save and close a texture list. The
 * document tables and file names live in document_, the views' own tables in working_, and
 * listInfo_ is the object that reads and writes the list file. Opening goes through ClearAll,
 * ResetToNoList, a read or import, and FinishOpen, in that order. The document's changed flag
 * drives the Save item, the title mark and the question asked before a list is dropped.
 */
#include "editor/frmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <vector>

#include "controls/Colors.h"
#include "controls/ucAnimTexture.h"
#include "controls/ucScrollPic.h"
#include "core/TableOperations.h"
#include "dialogs/FormHelpers.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmNewList.h"
#include "dialogs/frmVersion.h"
#include "editor/AnimationsTab.h"
#include "editor/AssignationTab.h"
#include "editor/ObjectTexturesTab.h"
#include "editor/SequencesTab.h"
#include "editor/SpritesTab.h"
#include "editor/UiServices.h"
#include "level/C_LevelInfo.h"
#include "level/ImportFromLevel.h"
#include "level/frmInserList.h"
#include "listfile/C_ListInfo.h"

namespace pixwright {

namespace {

const QString kProgramTitle = QStringLiteral("Pixwright");

// Both directions use UTF-8, so names with other than ASCII letters survive the trip between the
// widgets and the document's std::string fields.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Converting an out-of-range double to an integer is undefined, so the limits are applied first:
// 40000 gives 32767. The negated comparison also catches NaN, which gives -32768. The final cast
// drops fractions, so callers round beforehand.
std::int16_t ClampToInt16(double v) {
  if (!(v > std::numeric_limits<std::int16_t>::min()))
    return std::numeric_limits<std::int16_t>::min();
  if (v > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(v);
}

// Every document table reports one reset for a whole read instead of one per row.
class DocumentBulkScope {
 public:
  // Holds one scope per document table until this object is destroyed. The enclosing block
  // therefore decides when the views catch up, and should end before code that relies on them.
  explicit DocumentBulkScope(TextureListDocument& document) {
    for (RowTable* t : document.Tables())
      scopes_.push_back(std::make_unique<RowTable::BulkScope>(*t));
  }

 private:
  std::vector<std::unique_ptr<RowTable::BulkScope>> scopes_;
};

QLabel* ValueLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setMinimumWidth(40);
  return label;
}

QLabel* FileLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  // Lets the user select and copy the path, which may be cut off because the label does not widen
  // for it.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Long paths must not widen the window.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

}  // namespace

// The order matters: the changed-flag callback uses the Save action and Form_Load uses nearly all
// the widgets, so both come after the build steps. The callback ignores its argument and asks
// document_ for the state.
frmMain::frmMain(UiServices& ui, QWidget* parent) : QMainWindow(parent), ui_(ui) {
  setObjectName("frmMain");
  BuildMenus();
  BuildLayout();
  document_.OnChangedFlag([this](bool) {
    UpdateSaveMenu();
    setWindowModified(document_.Changed());
  });
  Form_Load();
}

// Members are destroyed before the QWidget base deletes its children. Left to that order, the
// views would still be registered with tables that no longer exist.
frmMain::~frmMain() {
  // The list views observe tables this window owns: they go first.
  delete takeCentralWidget();
}

// Creates the actions, names them and connects them to their handlers. It leaves the enabled
// states alone; Form_Load sets those once the layout exists.
void frmMain::BuildMenus() {
  auto action = [this](QMenu* menu, const QString& caption, const char* name) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  auto separator = [](QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
  };

  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->setObjectName("mnuFile");
  mnuFileNewList_ = action(file, tr("&New List... "), "mnuFileNewList");
  mnuFileOpen_ = action(file, tr("&Open List..."), "mnuFileOpen");
  mnuFileCloseList_ = action(file, tr("&Close List"), "mnuFileCloseList");
  separator(file, "mnuFileSep1");
  mnuFileSaveList_ = action(file, tr("&Save List"), "mnuFileSaveList");
  mnuFileSaveAsList_ = action(file, tr("Save &As..."), "mnuFileSaveAsList");
  separator(file, "mnuFileSep2");
  mnuFileExit_ = action(file, tr("E&xit"), "mnuFileExit");

  QMenu* bitmaps = menuBar()->addMenu(tr("&Bitmaps"));
  bitmaps->setObjectName("mnuBitmaps");
  mnuBitmapsShowTiles_ = action(bitmaps, tr("Show &Tiles"), "mnuBitmapsShowTiles");
  mnuBitmapsShowTiles_->setCheckable(true);

  QMenu* list = menuBar()->addMenu(tr("&List"));
  list->setObjectName("mnuList");
  mnuListInser_ = action(list, tr("&Insert List Into Level..."), "mnuListInser");

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->setObjectName("mnuHelp");
  mnuHelpHelp_ = action(help, tr("H&elp"), "mnuHelpHelp");
  mnuHelpAbout_ = action(help, tr("A&bout"), "mnuHelpAbout");

  // Standard keys follow the platform, and a platform may define none for some of them; such an
  // item then works from the menu alone.
  mnuFileNewList_->setShortcut(QKeySequence::New);
  mnuFileOpen_->setShortcut(QKeySequence::Open);
  mnuFileCloseList_->setShortcut(QKeySequence::Close);
  mnuFileSaveList_->setShortcut(QKeySequence::Save);
  mnuFileSaveAsList_->setShortcut(QKeySequence::SaveAs);
  mnuFileExit_->setShortcut(QKeySequence::Quit);
  mnuHelpHelp_->setShortcut(QKeySequence::HelpContents);

  // The lambdas drop the signal's checked argument and any bool a handler returns. Those results
  // matter to code calling the handlers directly, as AskSaveChanges does with the save command.
  connect(mnuFileNewList_, &QAction::triggered, this, [this] { mnuFileNewList_Click(); });
  connect(mnuFileOpen_, &QAction::triggered, this, [this] { mnuFileOpen_Click(); });
  connect(mnuFileCloseList_, &QAction::triggered, this, [this] { mnuFileCloseList_Click(); });
  connect(mnuFileSaveList_, &QAction::triggered, this, [this] { mnuFileSaveList_Click(); });
  connect(mnuFileSaveAsList_, &QAction::triggered, this, [this] { mnuFileSaveAsList_Click(); });
  connect(mnuFileExit_, &QAction::triggered, this, [this] { mnuFileExit_Click(); });
  connect(mnuListInser_, &QAction::triggered, this, [this] { mnuListInser_Click(); });
  connect(mnuHelpHelp_, &QAction::triggered, this, [this] { mnuHelpHelp_Click(); });
  connect(mnuHelpAbout_, &QAction::triggered, this, [this] { mnuHelpAbout_Click(); });
}

// Builds the client area under one central widget, bitmap side on the left and tab pages on the
// right. Signals are connected only after the widgets their handlers touch have been created.
void frmMain::BuildLayout() {
  auto* central = new QWidget(this);
  central->setObjectName("frmMainClient");
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(Twips(120), 0, Twips(120), Twips(120));
  outer->setSpacing(Twips(90));

  // The two lines across the top of the window.
  auto* lines = new QWidget(central);
  auto* linesLayout = new QVBoxLayout(lines);
  linesLayout->setContentsMargins(0, 0, 0, 0);
  linesLayout->setSpacing(Twips(15));
  for (const char* name : {"Line1", "Line2"}) {
    auto* line = new QFrame(lines);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    linesLayout->addWidget(line);
  }
  outer->addWidget(lines);

  auto* body = new QHBoxLayout;
  body->setSpacing(Twips(120));
  outer->addLayout(body, 1);

  // Left: the bitmap view takes whatever room the window has to spare.
  auto* left = new QVBoxLayout;
  body->addLayout(left, 1);
  ucScrollPic1_ = new ucScrollPic(central);
  ucScrollPic1_->setObjectName("ucScrollPic1");
  ucScrollPic1_->setMinimumSize(Twips(4000), Twips(4000));
  left->addWidget(ucScrollPic1_, 1);

  auto* info = new QHBoxLayout;
  left->addLayout(info);

  auto* mouse = new QGroupBox(tr("Mouse Position"), central);
  mouse->setObjectName("fraMousePosition");
  auto* mouseGrid = new QGridLayout(mouse);
  lblMousePosX_ = ValueLabel(mouse, "lblMousePosX");
  lblMousePosY_ = ValueLabel(mouse, "lblMousePosY");
  mouseGrid->addWidget(new QLabel(tr("X:"), mouse), 0, 0);
  mouseGrid->addWidget(lblMousePosX_, 0, 1);
  mouseGrid->addWidget(new QLabel(tr("Y:"), mouse), 1, 0);
  mouseGrid->addWidget(lblMousePosY_, 1, 1);
  info->addWidget(mouse);

  auto* zoom = new QGroupBox(tr("Zoom"), central);
  zoom->setObjectName("fraZoom");
  auto* zoomLayout = new QVBoxLayout(zoom);
  hscrlZoom_ = new QScrollBar(Qt::Horizontal, zoom);
  hscrlZoom_->setObjectName("hscrlZoom");
  hscrlZoom_->setRange(ucScrollPic::kMinZoom, ucScrollPic::kMaxZoom);
  hscrlZoom_->setPageStep(1);
  hscrlZoom_->setValue(1);
  hscrlZoom_->setMinimumWidth(Twips(1500));
  lblZoomFactor_ = ValueLabel(zoom, "lblZoomFactor");
  zoomLayout->addWidget(hscrlZoom_);
  zoomLayout->addWidget(lblZoomFactor_);
  info->addWidget(zoom);
  // Connected after the range and start value are set, so building the bar does not call
  // hscrlZoom_Change; Form_Load writes the first label text.
  connect(hscrlZoom_, &QScrollBar::valueChanged, this, [this](int v) { hscrlZoom_Change(v); });

  auto* stats = new QGroupBox(tr("Bitmap Statistics"), central);
  stats->setObjectName("fraBitmapStatistics");
  auto* statsGrid = new QGridLayout(stats);
  lblTileShow_ = ValueLabel(stats, "lblTileShow");
  lblNbTiles_ = ValueLabel(stats, "lblNbTiles");
  lblWidth_ = ValueLabel(stats, "lblWidth");
  lblHeight_ = ValueLabel(stats, "lblHeight");
  statsGrid->addWidget(new QLabel(tr("Showing Tile No:"), stats), 0, 0);
  statsGrid->addWidget(lblTileShow_, 0, 1);
  statsGrid->addWidget(new QLabel(tr("Number of Tiles:"), stats), 1, 0);
  statsGrid->addWidget(lblNbTiles_, 1, 1);
  statsGrid->addWidget(new QLabel(tr("X:"), stats), 0, 2);
  statsGrid->addWidget(lblWidth_, 0, 3);
  statsGrid->addWidget(new QLabel(tr("Y:"), stats), 1, 2);
  statsGrid->addWidget(lblHeight_, 1, 3);
  info->addWidget(stats, 1);

  auto* files = new QGridLayout;
  left->addLayout(files);
  lblListFile_ = FileLabel(central, "lblListFile");
  lblLevelFile_ = FileLabel(central, "lblLevelFile");
  lblTextureFile_ = FileLabel(central, "lblTextureFile");
  files->addWidget(new QLabel(tr("List File Name:"), central), 0, 0);
  files->addWidget(lblListFile_, 0, 1);
  files->addWidget(new QLabel(tr("Level File Name"), central), 1, 0);
  files->addWidget(lblLevelFile_, 1, 1);
  files->addWidget(new QLabel(tr("Texture File Name:"), central), 2, 0);
  files->addWidget(lblTextureFile_, 2, 1);
  files->setColumnStretch(1, 1);

  // Right: the tab strip over the five frames, from 8400 twips to the window's edge.
  auto* right = new QWidget(central);
  right->setObjectName("fraTabs");
  // Comes to 6810 twips. This is only a starting width, which the tab strip may raise below.
  right->setFixedWidth(Twips(15450 - 8400 - 240));
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  tbsStrip_ = new QTabBar(right);
  tbsStrip_->setObjectName("tbsStrip");
  tbsStrip_->setExpanding(false);
  tbsStrip_->setDrawBase(true);
  // The order of the captions must match the order of the frames in fraList_, because ShowTab
  // pairs them by position alone.
  for (const QString& caption :
       {tr("Object Textures"), tr("...and Animations"), tr("Sprites Textures"),
        tr("... and Sequences"), tr("Assignation")}) {
    tbsStrip_->addTab(caption);
  }
  rightLayout->addWidget(tbsStrip_);
  // All five tabs stay in sight, as on a strip that does not scroll.
  tbsStrip_->setUsesScrollButtons(false);
  // Takes the larger of the planned width and what the captions need, so long translated captions
  // widen the panel instead of being cut off.
  right->setFixedWidth(std::max(right->width(), tbsStrip_->sizeHint().width()));

  objectTab_ = new ObjectTexturesTab(document_, working_, right);
  animTab_ = new AnimationsTab(document_, working_, right);
  spriteTab_ = new SpritesTab(document_, working_, right);
  sequenceTab_ = new SequencesTab(document_, working_, right);
  assignTab_ = new AssignationTab(working_, right);
  fraList_ = {objectTab_, animTab_, spriteTab_, sequenceTab_, assignTab_};
  // All five frames share one layout with equal stretch. Hidden widgets take no room there, so the
  // frame that ShowTab leaves visible fills the panel.
  for (QGroupBox* frame : fraList_) rightLayout->addWidget(frame, 1);
  // Adding the first tab already made it current and sent currentChanged. Connecting only now
  // keeps ShowTab from running before fraList_ is filled. The strip counts from 0 and ShowTab from
  // 1.
  connect(tbsStrip_, &QTabBar::currentChanged, this, [this](int i) { ShowTab(i + 1); });
  body->addWidget(right);

  setCentralWidget(central);

  connect(ucScrollPic1_, &ucScrollPic::MousePos, this,
          [this](float x, float y) { ucScrollPic1_MousePos(x, y); });
  connect(ucScrollPic1_, &ucScrollPic::Change, this,
          [this](int top, int left) { ucScrollPic1_Change(top, left); });
  // Ctrl with the wheel zooms the view itself: the scroll bar and its label follow.
  connect(ucScrollPic1_, &ucScrollPic::ZoomFactorChanged, hscrlZoom_, &QScrollBar::setValue);
}

// Puts the finished window into its state without a list: empty file names, zero statistics, list
// and zoom controls disabled, first page in front. It relies on document_.listOpen being false at
// start, because EnableBitmapMenus sets the list menus from it.
void frmMain::Form_Load() {
  lblListFile_->clear();
  lblTextureFile_->clear();
  lblLevelFile_->clear();
  lblZoomFactor_->setText(tr("Zoom Factor: 1"));
  for (QLabel* l :
       {lblHeight_, lblWidth_, lblNbTiles_, lblTileShow_, lblMousePosX_, lblMousePosY_}) {
    l->setText("0");
  }
  EnableListMenus(false);
  EnableZoom(false);
  resize(Twips(15450), Twips(10530));

  objectTab_->ResetEditing();
  animTab_->ResetEditing();
  spriteTab_->ResetEditing();
  sequenceTab_->ResetEditing();
  spriteTab_->Num().clear();

  EnableBitmapMenus(false);
  // The strip is already on its first tab, so this goes straight to the loop that hides the other
  // four frames.
  ShowTab(1);
  UpdateTitle();
  m_Code::CenterForm(*this);
}

int frmMain::CurrentTab() const { return tbsStrip_->currentIndex() + 1; }

// Takes a page number from 1. When the strip shows another tab, the call only switches the strip,
// and currentChanged calls back with the same number to do the rest. A number with no tab, such as
// 0 or 9, leaves the strip alone and hides every frame.
void frmMain::ShowTab(int index) {
  if (tbsStrip_->currentIndex() != index - 1 && index >= 1 && index <= tbsStrip_->count()) {
    tbsStrip_->setCurrentIndex(index - 1);  // comes back here through currentChanged
    return;
  }
  for (int i = 0; i < static_cast<int>(fraList_.size()); ++i) {
    const bool shown = i + 1 == index;
    fraList_[static_cast<std::size_t>(i)]->setVisible(shown);
    if (shown) fraList_[static_cast<std::size_t>(i)]->raise();
  }
}

// ---- menus and displays ----

void frmMain::EnableListMenus(bool enabled) {
  mnuFileCloseList_->setEnabled(enabled);
  mnuFileSaveAsList_->setEnabled(enabled);
  // "Save List" follows the changed flag alone, and only while there is a list to save.
  mnuFileSaveList_->setEnabled(enabled && document_.Changed());
}

// Also refreshes the list menus, so document_.listOpen must be up to date before this is called.
void frmMain::EnableBitmapMenus(bool enabled) {
  mnuBitmapsShowTiles_->setEnabled(enabled);
  // A bitmap without a list object has nothing to close or save: the list menus follow the
  // list, not the bitmap.
  EnableListMenus(document_.listOpen);
}

void frmMain::UpdateSaveMenu() {
  mnuFileSaveList_->setEnabled(document_.listOpen && document_.Changed());
}

void frmMain::EnableZoom(bool enabled) {
  lblZoomFactor_->setEnabled(enabled);
  hscrlZoom_->setEnabled(enabled);
}

void frmMain::UpdateTitle() {
  if (!document_.listOpen || document_.listFileName.empty()) {
    setWindowTitle(kProgramTitle);
  } else {
    // Qt replaces "[*]" with its modified mark while windowModified is set and with nothing
    // otherwise, so a change of the flag needs no new title text.
    setWindowTitle(QFileInfo(Q(document_.listFileName)).fileName() + "[*] - " + kProgramTitle);
  }
  setWindowModified(document_.listOpen && document_.Changed());
}

// Counts tiles of 256 pixels and shows the result in two places. A height of 640 is 2.5 tiles and
// gives 2, while 896 is 3.5 and gives 4.
void frmMain::SetTileCount(int bitmapHeight) {
  // Halves round to even, as the nearest-integer rounding of the platform does by default.
  tileCount_ = ClampToInt16(std::nearbyint(bitmapHeight / 256.0));
  objectTab_->TileQty().setText(QString::number(tileCount_));
  lblNbTiles_->setText(QString::number(tileCount_));
}

// Handles both the bar and the view's own wheel zoom, which arrives by way of the bar. The
// exchange cannot go round forever, because a scroll bar set to the value it already has sends no
// valueChanged.
void frmMain::hscrlZoom_Change(int value) {
  zoomFactor_ = static_cast<std::int16_t>(value);
  lblZoomFactor_->setText(tr("Zoom Factor: %1").arg(value));
  ucScrollPic1_->SetZoomFactor(value);
}

void frmMain::ucScrollPic1_MousePos(float x, float y) {
  // Floor rather than truncation keeps positions just outside the top or left edge apart from
  // pixel 0: -0.5 shows as -1 and 12.7 as 12.
  lblMousePosX_->setText(QString::number(std::floor(static_cast<double>(x)), 'f', 0));
  lblMousePosY_->setText(QString::number(std::floor(static_cast<double>(y)), 'f', 0));
  // Kept for LoadBitmap, which derives the tile number it shows from the last pointer row.
  lastMouseY_ = ClampToInt16(std::floor(static_cast<double>(y)));
}

void frmMain::ucScrollPic1_Change(int top, int left) {
  viewTop_ = top;
  viewLeft_ = left;
  // Integer division numbers tiles from 0: a top of 600 shows tile 2.
  lblTileShow_->setText(QString::number(top / 256));
}

void frmMain::ShowError(const QString& title, const QString& text) {
  ui_.Message(this, title, text, {UiServices::Button::Ok}, UiServices::Icon::Critical);
}

// ---- shared steps ----

QString frmMain::ShowListFileDialog(bool isOpen) {
  // Returns an empty string when the user cancels, which both callers take as the sign to stop.
  // Only the title, the replace question and the dialog kind depend on isOpen.
  UiServices::FileDialogOptions options;
  options.title = isOpen ? tr("Open Sunkeep List File")
                         : tr("Save List Information into New Sunkeep List File");
  options.defaultSuffix = "*.SKT";
  options.filter = tr("SK Texture List (*.skt)|*.skt");
  options.filterIndex = 1;
  options.pathMustExist = true;
  // Opening writes nothing: asking to replace the chosen list would only confuse.
  options.confirmOverwrite = !isOpen;
  options.initialFolder = ui_.ProgramFolder();
  const std::optional<QString> chosen =
      isOpen ? ui_.OpenFile(this, options) : ui_.SaveFile(this, options);
  return chosen.value_or(QString());
}

// Returns true when the caller may drop the current list. It then has already released listInfo_,
// even if nothing had changed, so a caller that gets true must go on to reset or close: saving
// does nothing without that object.
bool frmMain::AskSaveChanges() {
  if (document_.Changed()) {
    const UiServices::Button answer = ui_.Message(
        this, tr("Save List Changes?"), tr("Do you want to save the changes before closing?"),
        {UiServices::Button::Save, UiServices::Button::Discard, UiServices::Button::Cancel},
        UiServices::Icon::Exclamation);
    if (answer == UiServices::Button::Save) {
      // A save that fails keeps the work and the command that asked does not go on.
      if (!mnuFileSaveList_Click()) return false;
    } else if (answer != UiServices::Button::Discard) {
      // Reached for Cancel, which is also the answer when the box is closed, so listInfo_ and the
      // list stay as they were.
      return false;
    }
  }
  // Must follow the save above, because mnuFileSaveList_Click writes through this object.
  listInfo_.reset();
  return true;
}

// Empties the pictures, the document's tables and the working tables, but leaves file names, flags
// and most labels to ResetToNoList. The commands call it first and the reset second, so the
// changed flag is cleared after the tables have been touched.
void frmMain::ClearAll() {
  ucScrollPic1_->NoPicture();
  animTab_->Preview().StopAnim();
  animTab_->Preview().NoPicture();
  sequenceTab_->Preview().StopAnim();
  sequenceTab_->Preview().NoPicture();
  bitmapLoaded_ = false;
  for (RowTable* t : document_.Tables()) t->Clear();
  for (RowTable* t : working_.All()) t->Clear();
  objectTab_->TextureQty().clear();
  objectTab_->TileQty().clear();
  objectTab_->ResetEditing();
  animTab_->AnimTotal().clear();
  animTab_->ResetEditing();
}

// Forgets the list's names, version and state and disables its menus. It does not empty any table;
// ClearAll or a failed read has to do that.
void frmMain::ResetToNoList() {
  listInfo_.reset();
  document_.listFileName.clear();
  document_.bitmapFileName.clear();
  document_.levelFileName.clear();
  document_.version = 0;
  // Set before the flag and menu calls below, since UpdateSaveMenu, EnableBitmapMenus and
  // UpdateTitle all read it.
  document_.listOpen = false;
  document_.fromLevel = false;
  document_.SetChanged(false);
  bitmapLoaded_ = false;
  tileCount_ = 0;
  lblListFile_->clear();
  lblTextureFile_->clear();
  lblLevelFile_->clear();
  for (QLabel* l : {lblHeight_, lblWidth_, lblNbTiles_, lblTileShow_}) l->setText("0");
  spriteTab_->ResetEditing();
  sequenceTab_->ResetEditing();
  spriteTab_->Num().clear();
  sequenceTab_->AvailSTextures().clear();
  EnableZoom(false);
  EnableBitmapMenus(false);
  EnableListMenus(false);
  UpdateTitle();
}

// Returns false only when a named bitmap fails to load, after telling the user. An empty name is
// no error and returns true, so code that needs a picture must test bitmapLoaded_ instead of the
// result.
bool frmMain::LoadBitmap() {
  const QString name = Q(document_.bitmapFileName);
  bitmapLoaded_ = false;
  if (name.isEmpty()) {
    EnableZoom(false);
    EnableBitmapMenus(false);
    lblTextureFile_->clear();
    return true;
  }
  QString error;
  if (!ucScrollPic1_->LoadOnePicture(name, &error)) {
    EnableZoom(false);
    EnableBitmapMenus(false);
    lblTextureFile_->clear();
    ShowError(tr("Load Bitmap"), tr("The bitmap \"%1\" could not be loaded.\n%2").arg(name, error));
    return false;
  }
  lblTextureFile_->setText(name);
  lblHeight_->setText(QString::number(ucScrollPic1_->PictureHeight()));
  lblWidth_->setText(QString::number(ucScrollPic1_->PictureWidth()));
  SetTileCount(ucScrollPic1_->PictureHeight());
  // Starts from the last pointer position: row 300 gives tile 1. A later Change signal from the
  // view replaces it with the tile at the top edge.
  lblTileShow_->setText(QString::number(lastMouseY_ / 256));
  animTab_->Preview().Init(name);
  sequenceTab_->Preview().Init(name);
  EnableZoom(true);
  bitmapLoaded_ = true;
  // While a list is being opened, listOpen is still false here, so this enables the bitmap item
  // but keeps the list menus off until FinishOpen.
  EnableBitmapMenus(true);
  return true;
}

// Rebuilds the three number lists from the row counts of the document, so it has to run after the
// tables are filled.
void frmMain::FillSelectionLists() {
  const int textures = document_.Textures().Count();
  FillNumberList(working_.Objects(), textures, "T", true);
  // Uses the row count of the Objects list filled just above, less 2, so these two calls cannot
  // change places.
  FillNumberList(working_.AvailTextures(), working_.Objects().Count() - 2, "A", false);
  FillNumberList(working_.SpriteIndex(), document_.Sprites().Count(), "S", true);
}

// Last step of opening or creating a list: it marks the list open, shows the sprite counts and
// enables the menus. The tables must be filled by then, since it counts sprites and declares the
// present contents unchanged.
void frmMain::FinishOpen(std::int32_t version) {
  // Comes first because the menu and title updates below treat the list as absent while this is
  // false.
  document_.listOpen = true;
  animTab_->ResetEditing();
  spriteTab_->ResetEditing();
  sequenceTab_->ResetEditing();
  const QString sprites = QString::number(document_.Sprites().Count());
  spriteTab_->Num().setText(sprites);
  sequenceTab_->AvailSTextures().setText(sprites);
  lblListFile_->setText(Q(document_.listFileName));
  document_.version = version;
  document_.SetChanged(false);
  EnableListMenus(true);
  UpdateSaveMenu();
  UpdateTitle();
}

// Reads the file named in document_.listFileName into the document tables. The reader stays local
// until the whole read has succeeded and only then becomes listInfo_, so a failed open leaves no
// object to save through.
bool frmMain::OpenList() {
  auto info = std::make_unique<C_ListInfo>();
  std::int32_t version = document_.version;
  if (info->Init(document_.listFileName, "", "", document_, &version) != C_ListInfo::kOk) {
    ShowError(tr("Open List"), tr("The list file \"%1\" could not be opened.\n%2")
                                   .arg(Q(document_.listFileName), Q(info->LastError())));
    return false;
  }
  std::int16_t read = C_ListInfo::kOk;
  {
    // The inner block ends the bulk scope before the tables are cleared on failure, a message is
    // shown or the bitmap is loaded.
    DocumentBulkScope bulk(document_);
    read = info->GetAllListContents();
  }
  if (read != C_ListInfo::kOk) {
    // Drops the rows that were read before the failure, so no half-filled list remains in the
    // views.
    for (RowTable* t : document_.Tables()) t->Clear();
    ShowError(tr("Open List"), tr("The list file \"%1\" could not be read.\n%2")
                                   .arg(Q(document_.listFileName), Q(info->LastError())));
    return false;
  }
  // A short file is a warning and not a failure: the rows that were read are kept and the list
  // opens.
  if (!info->SectionsComplete()) {
    ui_.Message(this, tr("Open List"),
                tr("The list file \"%1\" ends before its tables do: the rows beyond its end "
                   "are missing.")
                    .arg(Q(document_.listFileName)),
                {UiServices::Button::Ok}, UiServices::Icon::Exclamation);
  }
  document_.levelFileName = info->LevelFileName();
  document_.bitmapFileName = info->BitMapName();
  lblLevelFile_->setText(Q(document_.levelFileName));
  // Fetched before the move below, after which info is null.
  const std::int32_t fileVersion = info->Version();
  listInfo_ = std::move(info);
  LoadBitmap();  // a bitmap that is missing is reported; the list still opens
  FinishOpen(fileVersion);
  return true;
}

bool frmMain::OpenListFile(const QString& fileName) {
  // Look before leaving the current list: a file that cannot be read changes nothing.
  C_ListInfo probe;
  // The probe is given no document, so the open list is untouched if this fails.
  if (probe.InitForInsert(S(fileName)) != C_ListInfo::kOk) {
    ShowError(
        tr("Open List"),
        tr("The list file \"%1\" could not be opened.\n%2").arg(fileName, Q(probe.LastError())));
    return false;
  }
  if (document_.listOpen && !AskSaveChanges()) return false;
  ClearAll();
  ResetToNoList();
  // Set after ResetToNoList, which clears this name. OpenList reads the name from the document,
  // not from an argument.
  document_.listFileName = S(fileName);
  BusyScope busy(ui_);
  if (!OpenList()) {
    ResetToNoList();
    return false;
  }
  // Needs the rows OpenList has just read; the two counts shown below depend on them too.
  FillSelectionLists();
  objectTab_->TextureQty().setText(QString::number(document_.Textures().Count()));
  if (bitmapLoaded_) SetTileCount(ucScrollPic1_->PictureHeight());
  animTab_->AnimTotal().setText(QString::number(document_.Anims().Count()));
  return true;
}

// Imports the level named in document_.levelFileName into the document tables and selection lists.
// On failure it reports the error and returns false without emptying anything; the caller then
// clears the tables.
bool frmMain::ImportLevel() {
  BusyScope busy(ui_);
  // The lambda limits the bulk scope to the import itself, so it has ended before the result is
  // used and before an error box can open.
  ImportResult result = [&] {
    DocumentBulkScope bulk(document_);
    return ImportFromLevel(document_.levelFileName, document_, working_.Objects(),
                           working_.AvailTextures(), working_.SpriteIndex());
  }();
  levelInfo_ = std::move(result.walker);
  document_.fromLevel = result.success;
  objectTab_->TextureQty().setText(QString::number(result.textureCount));
  // The count is set only when the import supplies one; otherwise the box keeps its text.
  if (result.animRows) animTab_->AnimTotal().setText(QString::number(*result.animRows));
  if (result.animsRead) working_.OneAnim().Clear();
  if (result.sequencesRead) working_.OneSequence().Clear();
  if (!result.success) {
    ShowError(tr("New List"), tr("The level \"%1\" could not be imported, so no list was made.\n%2")
                                  .arg(Q(document_.levelFileName), Q(result.error)));
    return false;
  }
  EnableZoom(true);
  lblLevelFile_->setText(Q(document_.levelFileName));
  return true;
}

// Returns the object that wrote the file, ready to become listInfo_, or null with the reason in
// *error. Nothing in the window changes here, so a caller may keep its old listInfo_ on failure.
std::unique_ptr<C_ListInfo> frmMain::WriteStandAloneList(const std::string& target,
                                                         std::string* error) {
  // A fresh object whose header comes from the document, never from a file being replaced;
  // the write itself replaces the target only once it is complete.
  auto info = std::make_unique<C_ListInfo>();
  // The two steps are joined by ||, so nothing is written when the set-up fails, and one error
  // path serves both.
  if (info->InitForNewFile(target, "", document_.bitmapFileName, document_, document_.version) !=
          C_ListInfo::kOk ||
      info->PutAllListContents() != C_ListInfo::kOk) {
    *error = info->LastError();
    return nullptr;
  }
  info->InitForInsert(target);
  return info;
}

// ---- commands ----

void frmMain::mnuFileNewList_Click() {
  // Collects every answer before touching the open list: first the names, then a version if no
  // level was given, then the save question. Two paths follow: a named level is imported and
  // written, and without one an empty list is written.
  frmNewList dialog(ui_, this);
  ui_.ExecModal(dialog);
  if (dialog.IsCancelled()) return;
  const QString listName = dialog.GetListFIle();
  const QString bitmapName = dialog.GetBitmapFile();
  const QString levelName = dialog.GetLevelFile();

  // Remains kVersion2 when a level is named; otherwise the version dialog replaces it.
  std::int32_t version = kVersion2;
  if (levelName.isEmpty()) {
    // Asked before anything is discarded, so that cancelling here changes nothing.
    frmVersion versionDialog(this);
    ui_.ExecModal(versionDialog);
    if (versionDialog.IsCancelled()) return;
    version = versionDialog.GetVersion();
  }

  if (document_.listOpen && !AskSaveChanges()) return;
  ClearAll();
  ResetToNoList();
  // Filled in after the reset, which clears these same fields; the load, import and write steps
  // below read them from the document.
  document_.listFileName = S(listName);
  document_.bitmapFileName = S(bitmapName);
  document_.levelFileName = S(levelName);
  document_.version = version;

  // Fails only for a named bitmap that cannot be loaded, and the user has been told by then.
  // Without a bitmap name the command goes on.
  if (!LoadBitmap()) {
    ResetToNoList();
    return;
  }

  if (!levelName.isEmpty()) {
    if (!ImportLevel()) {
      ClearAll();
      ResetToNoList();
      return;
    }
    auto info = std::make_unique<C_ListInfo>();
    info->Init(document_.listFileName, document_.levelFileName, document_.bitmapFileName, document_,
               &version);
    const std::int32_t levelVersion = info->Version();
    BusyScope busy(ui_);
    const bool written = info->PutAllListContents() == C_ListInfo::kOk;
    if (written) info->InitForInsert(document_.listFileName);
    // The text is copied because info is given away on the next line, while the message is shown
    // only after FinishOpen.
    const std::string writeError = info->LastError();
    // Kept even if the write failed, since both save commands refuse to run without it.
    listInfo_ = std::move(info);
    // Clears the changed flag, which is why a failed write has to set it again afterwards.
    FinishOpen(levelVersion);
    if (!written) {
      // The imported tables stay open and marked changed, so "Save As" can put them elsewhere.
      document_.SetChanged(true);
      ShowError(
          tr("New List"),
          tr("The new list file \"%1\" could not be written.\n%2").arg(listName, Q(writeError)));
    }
    return;
  }

  std::string error;
  // The tables were emptied above, so this writes a list without rows.
  std::unique_ptr<C_ListInfo> info = WriteStandAloneList(document_.listFileName, &error);
  if (!info) {
    ShowError(tr("New List"),
              tr("The new list file \"%1\" could not be written.\n%2").arg(listName, Q(error)));
    ClearAll();
    ResetToNoList();
    return;
  }
  const std::int32_t listVersion = info->Version();
  listInfo_ = std::move(info);
  FillSelectionLists();
  objectTab_->TextureQty().setText("0");
  animTab_->AnimTotal().setText("0");
  FinishOpen(listVersion);
}

void frmMain::mnuFileOpen_Click() {
  const QString name = ShowListFileDialog(true);
  if (name.isEmpty()) return;
  OpenListFile(name);
}

// Returns false when the user cancels or the save fails, in which case the list stays open.
bool frmMain::mnuFileCloseList_Click() {
  if (!AskSaveChanges()) return false;
  ClearAll();
  ResetToNoList();
  return true;
}

// Returns true only when the file has been written, which AskSaveChanges relies on before it lets
// a list go. Without an open list or a listInfo_ it returns false and shows no message.
bool frmMain::mnuFileSaveList_Click() {
  if (!document_.listOpen || !listInfo_) return false;
  BusyScope busy(ui_);
  if (listInfo_->PutAllListContents() != C_ListInfo::kOk) {
    ShowError(tr("Save List"), tr("The list could not be saved to \"%1\".\n%2")
                                   .arg(Q(document_.listFileName), Q(listInfo_->LastError())));
    // The changed flag is not cleared on this path, so Save stays available for another try.
    UpdateSaveMenu();
    return false;
  }
  listInfo_->InitForInsert(document_.listFileName);
  document_.SetChanged(false);
  UpdateSaveMenu();
  return true;
}

// Writes the list under a new name by one of two routes. Without a level file a fresh object does
// the writing and replaces listInfo_ on success; with one, listInfo_ itself is pointed at the new
// target.
bool frmMain::mnuFileSaveAsList_Click() {
  if (!document_.listOpen || !listInfo_) return false;
  const QString name = ShowListFileDialog(false);
  if (name.isEmpty()) return false;
  const std::string target = S(name);
  BusyScope busy(ui_);
  if (document_.levelFileName.empty()) {
    std::string error;
    std::unique_ptr<C_ListInfo> info = WriteStandAloneList(target, &error);
    if (!info) {
      ShowError(tr("Save List"),
                tr("The list could not be saved to \"%1\".\n%2").arg(name, Q(error)));
      return false;
    }
    listInfo_ = std::move(info);
  } else {
    // The same object: a level whose version cannot be read leaves the version it had.
    if (listInfo_->Init(target, document_.levelFileName, document_.bitmapFileName, document_,
                        &document_.version) != C_ListInfo::kOk ||
        listInfo_->PutAllListContents() != C_ListInfo::kOk) {
      // Copied first, because the Init call that follows may change the object's last error before
      // it is shown.
      const std::string error = listInfo_->LastError();
      // Point the object back at the file the document still belongs to.
      listInfo_->Init(document_.listFileName, document_.levelFileName, document_.bitmapFileName,
                      document_, &document_.version);
      ShowError(tr("Save List"),
                tr("The list could not be saved to \"%1\".\n%2").arg(name, Q(error)));
      return false;
    }
    listInfo_->InitForInsert(target);
  }
  // The document takes the new name only after the write succeeded, so a failed Save As leaves it
  // tied to its old file. UpdateTitle below reads this name.
  document_.listFileName = target;
  document_.version = listInfo_->Version();
  lblListFile_->setText(name);
  document_.SetChanged(false);
  UpdateSaveMenu();
  UpdateTitle();
  return true;
}

// Goes through closeEvent, so leaving by the menu asks the same save question as closing the
// window.
void frmMain::mnuFileExit_Click() { close(); }

// Ignoring the event keeps the window open, which happens when the user cancels or a requested
// save fails.
void frmMain::closeEvent(QCloseEvent* event) {
  if (!AskSaveChanges()) {
    event->ignore();
    return;
  }
  levelInfo_.reset();
  listInfo_.reset();
  event->accept();
}

void frmMain::mnuListInser_Click() {
  // The dialog receives only the services and a parent window, not the open document.
  frmInserList dialog(ui_, this);
  ui_.ExecModal(dialog);
}

void frmMain::mnuHelpHelp_Click() {
  ui_.Message(this, kProgramTitle,
              tr("Not implemented yet. Read the various text files included in the Install."),
              {UiServices::Button::Ok}, UiServices::Icon::None);
}

void frmMain::mnuHelpAbout_Click() {
  frmAbout dialog(ui_, this);
  ui_.ExecModal(dialog);
}

}  // namespace pixwright
