#pragma once
// Small builders the tab pages share: a captioned table, a named label, a read-only number box.

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace pixwright {

class RowTable;
class RowTableView;

// A caption label above the table's list view; both are children of parent.
QWidget* CaptionedTable(QWidget* parent, const QString& caption, RowTableView* view);
QLabel* NamedLabel(QWidget* parent, const char* objectName, const QString& text = QString());
// A display box the user never types into.
QLineEdit* DisplayBox(QWidget* parent, const char* objectName);
QGroupBox* NamedFrame(QWidget* parent, const char* objectName, const QString& caption);

}  // namespace pixwright
