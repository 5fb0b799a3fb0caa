/*
 * Lays out the sequence page: the texture count and the preview side by side, the working table of
 * one sequence below them, and the document's full sequence table at the bottom. The constructor
 * builds the widgets and binds the views to tables owned elsewhere. The main window sets the
 * count, drives the preview and calls ResetEditing when a list is opened or dropped.
 */
#include "editor/SequencesTab.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/ucAnimTexture.h"
#include "core/TextureListDocument.h"
#include "editor/PanelBuilders.h"
#include "editor/RowTableView.h"
#include "editor/WorkingTables.h"

namespace pixwright {

SequencesTab::SequencesTab(TextureListDocument& document, WorkingTables& working, QWidget* parent)
    : QGroupBox(tr("Sprite Texture Sequence"), parent) {
  // The number is the page's zero-based place in the main window's fraList_, so the fourth tab is
  // 3.
  setObjectName("fraList_3");
  using Sorting = RowTableView::Sorting;

  QGroupBox* edition = NamedFrame(this, "Frame11", tr("Sequence Edition"));
  auto* editGrid = new QGridLayout(edition);
  lblAvailSTextures_ = NamedLabel(edition, "lblAvailSTextures");
  lblSeqKey_ = NamedLabel(edition, "lblSeqKey");
  // Never shown: the label only holds text, which ResetEditing empties.
  lblSeqKey_->hide();
  editGrid->addWidget(NamedLabel(edition, "Label48", tr("Available Textures")), 0, 0);
  editGrid->addWidget(lblAvailSTextures_, 0, 1);
  editGrid->setColumnStretch(2, 1);
  editGrid->setRowStretch(1, 1);

  QGroupBox* preview = NamedFrame(this, "Frame9", tr("Sequence"));
  auto* previewLayout = new QVBoxLayout(preview);
  ucAnimTexture2_ = new ucAnimTexture(preview);
  ucAnimTexture2_->setObjectName("ucAnimTexture2");
  previewLayout->addWidget(ucAnimTexture2_, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(edition, 3);
  top->addWidget(preview, 2);

  // A document table that nothing fills; it exists so that opening a list can empty it.
  auto* details = new RowTableView(document.SequenceDetails(), Sorting::None, this);
  details->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 3);
  layout->addWidget(CaptionedTable(this, tr("One Sequence List"),
                                   new RowTableView(working.OneSequence(), Sorting::None)),
                    2);
  layout->addWidget(CaptionedTable(this, tr("Complete Sequence List"),
                                   new RowTableView(document.Sequences(), Sorting::None)),
                    3);
}

// Leaves the available-textures label alone; the main window sets and clears that one through
// AvailSTextures.
void SequencesTab::ResetEditing() { lblSeqKey_->clear(); }

}  // namespace pixwright
