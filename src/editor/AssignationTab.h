#pragma once
// Tab page 5, "Assignation": four lists that no command fills.

#include <QGroupBox>

namespace pixwright {

class WorkingTables;

class AssignationTab : public QGroupBox {
  Q_OBJECT

 public:
  explicit AssignationTab(WorkingTables& working, QWidget* parent = nullptr);
};

}  // namespace pixwright
