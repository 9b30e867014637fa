#include "tree/tree_view_dlg.h"

CTreeViewDlg::CTreeViewDlg() = default;

CTreeViewDlg::~CTreeViewDlg() = default;

int CTreeViewDlg::Create(QWidget* parent) {
  setParent(parent);
  RebuildTrees();
  return 1;
}

void CTreeViewDlg::RebuildTrees() {}

