#include "tree/tree_view_dlg.h"

#include <QKeyEvent>

CTreeViewDlg::CTreeViewDlg() : QWidget(nullptr) {
  setAutoFillBackground(true);
  hide();
}

CTreeViewDlg::~CTreeViewDlg() = default;

int CTreeViewDlg::Create(QWidget* parent) {
  setParent(parent);
  RebuildTrees();
  return 1;
}

void CTreeViewDlg::RebuildTrees() {}

void CTreeViewDlg::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape do nothing in a pane.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}
