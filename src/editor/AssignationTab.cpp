/*
 * Shows four working tables in a two by two grid, each picked by name and put under its caption.
 */
#include "editor/AssignationTab.h"

#include <QGridLayout>

#include "editor/PanelBuilders.h"
#include "editor/RowTableView.h"
#include "editor/WorkingTables.h"

namespace pixwright {

AssignationTab::AssignationTab(WorkingTables& working, QWidget* parent)
    : QGroupBox(tr("Texture Assignment"), parent) {
  setObjectName("fraList_4");
  struct Entry {
    const char* table;
    QString caption;
  };
  const Entry entries[] = {{"lsvPolygons", tr("...to Polygons")},
                           {"lsvMesh", tr("...to Objects")},
                           {"lsvSprite", tr("...to Sprites")},
                           {"lsvNotAssign", tr("Not Assigned")}};
  auto* grid = new QGridLayout(this);
  int i = 0;
  for (const Entry& e : entries) {
    auto* view = new RowTableView(working.Get(e.table), RowTableView::Sorting::None);
    // Cells fill row by row: the third entry has i = 2 and goes to row 1, column 0. CaptionedTable
    // also takes over the parentless view.
    grid->addWidget(CaptionedTable(this, e.caption, view), i / 2, i % 2);
    ++i;
  }
}

}  // namespace pixwright
