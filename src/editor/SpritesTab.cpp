/*
 * Lays out the sprite page: number boxes and the sprite index list on top, the document's sprite
 * table below, and the draw list at the bottom. The two lower tables sort on a header click, and
 * sorting the first of them reorders the document's own rows. The main window writes the total
 * through Num and calls ResetEditing when a list is opened or dropped.
 */
#include "editor/SpritesTab.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/TextureListDocument.h"
#include "editor/PanelBuilders.h"
#include "editor/RowTableView.h"
#include "editor/WorkingTables.h"

namespace pixwright {

namespace {
void GreenOnBlack(QLineEdit& box) { box.setStyleSheet("color: #00ff00; background: black;"); }
}  // namespace

SpritesTab::SpritesTab(TextureListDocument& document, WorkingTables& working, QWidget* parent)
    : QGroupBox(tr("Sprite Textures"), parent) {
  setObjectName("fraList_2");
  using Sorting = RowTableView::Sorting;

  QGroupBox* edition = NamedFrame(this, "Frame6", tr("Sprite Edition"));
  auto* editGrid = new QGridLayout(edition);
  txtNo_ = DisplayBox(edition, "txtNo");
  txtNum_ = DisplayBox(edition, "txtNum");
  GreenOnBlack(*txtNo_);
  GreenOnBlack(*txtNum_);
  lblKey_ = NamedLabel(edition, "lblKey");
  // Never shown: the label only holds text, which ResetEditing empties.
  lblKey_->hide();
  editGrid->addWidget(new QLabel(tr("No:"), edition), 0, 0);
  editGrid->addWidget(txtNo_, 0, 1);
  editGrid->addWidget(new QLabel(tr("of"), edition), 0, 2);
  editGrid->addWidget(txtNum_, 0, 3);
  editGrid->setColumnStretch(4, 1);
  editGrid->setRowStretch(1, 1);

  QGroupBox* list = NamedFrame(this, "Frame5", tr("Sprite List"));
  auto* listLayout = new QVBoxLayout(list);
  listLayout->addWidget(new RowTableView(working.SpriteIndex(), Sorting::None, list));

  auto* top = new QHBoxLayout;
  top->addWidget(edition, 2);
  top->addWidget(list, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 2);
  layout->addWidget(CaptionedTable(this, tr("Complete Sprite List"),
                                   new RowTableView(document.Sprites(), Sorting::ByHeaderClick)),
                    3);
  layout->addWidget(
      CaptionedTable(this, tr("Selected Sprite List with BitMap coordinates"),
                     new RowTableView(working.SpriteDrawList(), Sorting::ByHeaderClick)),
      2);
}

// Keeps the total in txtNum_. FinishOpen calls this and then writes the sprite count there, while
// ResetToNoList clears the total with a separate call.
void SpritesTab::ResetEditing() {
  txtNo_->clear();
  lblKey_->clear();
}

}  // namespace pixwright
