#pragma once
// The main window: owns the texture list document, shows the bitmap beside the five tab pages,
// and runs the document commands (new, open, close, save, save as, exit) with their prompt.

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/TextureListDocument.h"
#include "editor/WorkingTables.h"

class QAction;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QScrollBar;
class QTabBar;

namespace pixwright {

class AnimationsTab;
class AssignationTab;
class C_LevelInfo;
class C_ListInfo;
class ObjectTexturesTab;
class SequencesTab;
class SpritesTab;
class UiServices;
class ucScrollPic;

class frmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmMain(UiServices& ui, QWidget* parent = nullptr);
  ~frmMain() override;

  TextureListDocument& Document() { return document_; }
  WorkingTables& Working() { return working_; }
  const C_ListInfo* ListInfo() const { return listInfo_.get(); }
  const C_LevelInfo* LevelInfo() const { return levelInfo_.get(); }
  bool BitmapLoaded() const { return bitmapLoaded_; }
  std::int16_t TileCount() const { return tileCount_; }
  int CurrentTab() const;

  // Opens the named list as "&Open List..." does after its file dialog; false (with the
  // message shown) when it cannot be opened or the user keeps the current list.
  bool OpenListFile(const QString& fileName);

  // Tab pages are numbered from 1, as the tab strip counts them.
  void ShowTab(int index);

  // Menu commands. Those that can be refused report whether they went through.
  void mnuFileNewList_Click();
  void mnuFileOpen_Click();
  bool mnuFileCloseList_Click();
  bool mnuFileSaveList_Click();
  bool mnuFileSaveAsList_Click();
  void mnuFileExit_Click();
  void mnuListInser_Click();
  void mnuHelpHelp_Click();
  void mnuHelpAbout_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildLayout();
  void Form_Load();

  bool OpenList();
  bool AskSaveChanges();
  void ClearAll();
  bool LoadBitmap();
  bool ImportLevel();
  // The state of a window with no list: names, flags, labels and menus.
  void ResetToNoList();
  void FinishOpen(std::int32_t version);
  void FillSelectionLists();
  // Writes the document to target with a header made from the document, never from a file
  // that already carries that name; the new list object on success.
  std::unique_ptr<C_ListInfo> WriteStandAloneList(const std::string& target, std::string* error);
  QString ShowListFileDialog(bool isOpen);
  void ShowError(const QString& title, const QString& text);

  void EnableListMenus(bool enabled);
  void EnableBitmapMenus(bool enabled);
  void UpdateSaveMenu();
  void EnableZoom(bool enabled);
  void UpdateTitle();
  void SetTileCount(int bitmapHeight);

  void hscrlZoom_Change(int value);
  void ucScrollPic1_MousePos(float x, float y);
  void ucScrollPic1_Change(int top, int left);

  UiServices& ui_;
  TextureListDocument document_;
  WorkingTables working_;
  std::unique_ptr<C_ListInfo> listInfo_;
  std::unique_ptr<C_LevelInfo> levelInfo_;
  bool bitmapLoaded_ = false;
  std::int16_t tileCount_ = 0;
  std::int16_t lastMouseY_ = 0;
  std::int16_t zoomFactor_ = 1;
  int viewTop_ = 0;
  int viewLeft_ = 0;

  QAction* mnuFileNewList_ = nullptr;
  QAction* mnuFileOpen_ = nullptr;
  QAction* mnuFileCloseList_ = nullptr;
  QAction* mnuFileSaveList_ = nullptr;
  QAction* mnuFileSaveAsList_ = nullptr;
  QAction* mnuFileExit_ = nullptr;
  QAction* mnuBitmapsShowTiles_ = nullptr;
  QAction* mnuListInser_ = nullptr;
  QAction* mnuHelpHelp_ = nullptr;
  QAction* mnuHelpAbout_ = nullptr;

  QTabBar* tbsStrip_ = nullptr;
  std::array<QGroupBox*, 5> fraList_{};
  ObjectTexturesTab* objectTab_ = nullptr;
  AnimationsTab* animTab_ = nullptr;
  SpritesTab* spriteTab_ = nullptr;
  SequencesTab* sequenceTab_ = nullptr;
  AssignationTab* assignTab_ = nullptr;
  ucScrollPic* ucScrollPic1_ = nullptr;

  QLabel* lblMousePosX_ = nullptr;
  QLabel* lblMousePosY_ = nullptr;
  QLabel* lblZoomFactor_ = nullptr;
  QScrollBar* hscrlZoom_ = nullptr;
  QLabel* lblTileShow_ = nullptr;
  QLabel* lblNbTiles_ = nullptr;
  QLabel* lblWidth_ = nullptr;
  QLabel* lblHeight_ = nullptr;
  QLabel* lblListFile_ = nullptr;
  QLabel* lblLevelFile_ = nullptr;
  QLabel* lblTextureFile_ = nullptr;
};

}  // namespace pixwright
