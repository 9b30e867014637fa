#pragma once
// Camera tree pane (upper left of the main window).
#include "app/pane_dlg.h"

class CTreeViewDlg : public CPaneDlg {
  Q_OBJECT

 public:
  CTreeViewDlg();
  ~CTreeViewDlg() override;

  // Becomes a child pane of `parent` and initialises itself. Returns 1.
  int Create(QWidget* parent);
  // Empties and rebuilds the trees from g_dbSession (the trees are not built
  // yet, so there is nothing to rebuild).
  void RebuildTrees();
};
