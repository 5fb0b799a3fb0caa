/*
 * Lays out the object texture page: number boxes and the check list on top, the document's full
 * texture table below, and the draw list last. The tables come from the document and the working
 * set, and the views are left to Qt's parent ownership, so the page keeps pointers just to its
 * four boxes. Outside code can reach the two quantity boxes through accessors, while ResetEditing
 * handles the other two.
 */
#include "editor/ObjectTexturesTab.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/TextureListDocument.h"
#include "editor/PanelBuilders.h"
#include "editor/RowTableView.h"
#include "editor/WorkingTables.h"

namespace pixwright {

ObjectTexturesTab::ObjectTexturesTab(TextureListDocument& document, WorkingTables& working,
                                     QWidget* parent)
    : QGroupBox(tr("Object Textures"), parent) {
  setObjectName("fraList_0");

  QGroupBox* edition = NamedFrame(this, "fraTextureEdition", tr("Texture Edition"));
  auto* editGrid = new QGridLayout(edition);
  txtTextureNo_ = DisplayBox(edition, "txtTextureNo");
  txtTextureQty_ = DisplayBox(edition, "txtTextureQty");
  txtTileNo_ = DisplayBox(edition, "txtTileNo");
  txtTileQty_ = DisplayBox(edition, "txtTileQty");
  editGrid->addWidget(new QLabel(tr("Texture No"), edition), 0, 0);
  editGrid->addWidget(txtTextureNo_, 0, 1);
  editGrid->addWidget(new QLabel(tr("of"), edition), 0, 2);
  editGrid->addWidget(txtTextureQty_, 0, 3);
  editGrid->addWidget(new QLabel(tr("Tile No"), edition), 1, 0);
  editGrid->addWidget(txtTileNo_, 1, 1);
  editGrid->addWidget(new QLabel(tr("of"), edition), 1, 2);
  editGrid->addWidget(txtTileQty_, 1, 3);
  // Column 4 holds nothing and takes the spare width, which keeps the boxes close to their labels.
  editGrid->setColumnStretch(4, 1);

  QGroupBox* list = NamedFrame(this, "fraTextureList", tr("Texture List"));
  auto* listLayout = new QVBoxLayout(list);
  // The frame is passed as the parent here, since no CaptionedTable call adopts this view.
  listLayout->addWidget(new RowTableView(working.Objects(), RowTableView::Sorting::None, list));

  auto* top = new QHBoxLayout;
  top->addWidget(edition, 2);
  top->addWidget(list, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 2);
  layout->addWidget(
      CaptionedTable(this, tr("Complete Texture List"),
                     new RowTableView(document.Textures(), RowTableView::Sorting::ByHeaderClick)),
      3);
  layout->addWidget(
      CaptionedTable(this, tr("Selected Texture List with BitMap coordinates"),
                     new RowTableView(working.DrawList(), RowTableView::Sorting::ByHeaderClick)),
      2);
}

// Empties the two current numbers and leaves both quantities as they were.
void ObjectTexturesTab::ResetEditing() {
  txtTextureNo_->clear();
  txtTileNo_->clear();
}

}  // namespace pixwright
