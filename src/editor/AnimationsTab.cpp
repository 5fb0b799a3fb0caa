/*
 * Builds the animation page: an editing panel and a preview on top, the document's animation
 * tables in the middle, and a single working list below. The constructor does nearly all the work,
 * putting views onto tables that come from the document or the working set, so the page keeps no
 * table data itself. After that, outside code reaches the total label and the preview through
 * accessors, and ResetEditing empties the current number.
 */
#include "editor/AnimationsTab.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/ucAnimTexture.h"
#include "core/TextureListDocument.h"
#include "editor/PanelBuilders.h"
#include "editor/RowTableView.h"
#include "editor/WorkingTables.h"

namespace pixwright {

AnimationsTab::AnimationsTab(TextureListDocument& document, WorkingTables& working, QWidget* parent)
    : QGroupBox(tr("Object Texture Animations"), parent) {
  setObjectName("fraList_1");
  using Sorting = RowTableView::Sorting;

  QGroupBox* edition = NamedFrame(this, "fraAnimEdition", tr("Animation edition"));
  auto* editGrid = new QGridLayout(edition);
  lblNextAnim_ = NamedLabel(edition, "lblNextAnim");
  lblAnimTotal_ = NamedLabel(edition, "lblAnimTotal");
  auto* numbers = new QHBoxLayout;
  numbers->addWidget(new QLabel(tr("Animation #"), edition));
  numbers->addWidget(lblNextAnim_);
  numbers->addWidget(new QLabel(tr("of"), edition));
  numbers->addWidget(lblAnimTotal_);
  numbers->addStretch(1);
  editGrid->addLayout(numbers, 0, 0, 1, 2);
  // The view is made without a parent because CaptionedTable moves it into the box it creates.
  editGrid->addWidget(CaptionedTable(edition, tr("Available Textures"),
                                     new RowTableView(working.AvailTextures(), Sorting::None)),
                      1, 0);
  editGrid->addWidget(
      CaptionedTable(edition, QString(), new RowTableView(working.NextAnim(), Sorting::None)), 1,
      1);

  QGroupBox* animation = NamedFrame(this, "fraAnimation", tr("Animation"));
  auto* animLayout = new QVBoxLayout(animation);
  ucAnimTexture1_ = new ucAnimTexture(animation);
  ucAnimTexture1_->setObjectName("ucAnimTexture1");
  animLayout->addWidget(ucAnimTexture1_, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(edition, 3);
  top->addWidget(animation, 2);

  QGroupBox* details = NamedFrame(this, "fraAnimDetails", tr("Detail of all animations"));
  auto* detailsLayout = new QVBoxLayout(details);
  detailsLayout->addWidget(new RowTableView(document.AnimDetails(), Sorting::None, details));

  auto* middle = new QHBoxLayout;
  middle->addWidget(CaptionedTable(this, tr("Complete Animation List"),
                                   new RowTableView(document.Anims(), Sorting::None)),
                    1);
  middle->addWidget(details, 1);

  // Kept for the file format's sake; nothing shows them.
  for (const char* hidden : {"lsvAnimsDel", "lsvAnimDetailsDel"}) {
    auto* view = new RowTableView(working.Get(hidden), Sorting::None, this);
    // The view is a child of the page but in no layout, so without this call it would show up over
    // the other widgets.
    view->hide();
  }

  auto* layout = new QVBoxLayout(this);
  // The stretch factors 3, 3 and 2 share out the height, so the bottom list gets about a quarter.
  layout->addLayout(top, 3);
  layout->addLayout(middle, 3);
  layout->addWidget(CaptionedTable(this, tr("One Animation List"),
                                   new RowTableView(working.OneAnim(), Sorting::None)),
                    2);
}

// The total beside this number is left as it is.
void AnimationsTab::ResetEditing() { lblNextAnim_->clear(); }

}  // namespace pixwright
