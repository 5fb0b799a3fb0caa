/*
 * Creates small widgets for the tab pages and leaves their deletion to Qt through the parent
 * passed in.
 */
#include "editor/PanelBuilders.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/RowTableView.h"

namespace pixwright {

QWidget* CaptionedTable(QWidget* parent, const QString& caption, RowTableView* view) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* label = new QLabel(caption, box);
  // The view's name is read now, so it must be set before the call; lsvX gives lsvXCaption.
  label->setObjectName(view->objectName() + "Caption");
  label->setBuddy(view);
  // From here box owns the view, so callers can create it without a parent.
  view->setParent(box);
  layout->addWidget(label);
  layout->addWidget(view, 1);
  return box;
}

QLabel* NamedLabel(QWidget* parent, const char* objectName, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  return label;
}

QLineEdit* DisplayBox(QWidget* parent, const char* objectName) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(objectName));
  box->setReadOnly(true);
  // A read-only box can still take the focus, so this keeps Tab and clicks from stopping here.
  box->setFocusPolicy(Qt::NoFocus);
  box->setMaximumWidth(60);
  return box;
}

QGroupBox* NamedFrame(QWidget* parent, const char* objectName, const QString& caption) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QString::fromLatin1(objectName));
  return frame;
}

}  // namespace pixwright
