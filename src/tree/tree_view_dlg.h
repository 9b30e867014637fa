#pragma once
// Camera tree panel (upper left of the main window): the camera tree and the
// view tree built from the logon's records, and the two tab buttons that
// switch between them.
#include <QIcon>
#include <vector>

#include "app/pane_dlg.h"
#include "app/simple_button.h"
#include "tree/drag_drop_tree_ctrl.h"

enum TreeViewControlId {
  IDC_BTN_CAMERATREE = 1000,
  IDC_BTN_VIEWTREE = 1001,
  IDC_BTN_TREECLOSE = 1002,
  IDC_TREE_CAMERA = 1004,
  IDC_TREE_VIEW = 1005,
};

class CTreeViewDlg : public CPaneDlg {
  Q_OBJECT

 public:
  CTreeViewDlg();
  ~CTreeViewDlg() override;

  // Becomes a child pane of `parent`, registers the trees' drop target on
  // `parent`'s window and builds the trees. Returns 1.
  int Create(QWidget* parent);
  // Empties and rebuilds both trees and g_viewGroups from g_dbSession.
  void RebuildTrees();
  void ShowCameraTree();
  void ShowViewTree();

  int m_nTreeMode = 0;  // 0 camera tree shown, 1 view tree shown
  std::vector<QIcon> m_imageList;  // 18 x 18 images cut from bitmap 134
  CDragDropTreeCtrl m_cameraTree{IDC_TREE_CAMERA, this};
  CDragDropTreeCtrl m_viewTree{IDC_TREE_VIEW, this};
  CSimpleButton m_btnCameraTree{IDC_BTN_CAMERATREE, this};
  CSimpleButton m_btnViewTree{IDC_BTN_VIEWTREE, this};
  CSimpleButton m_btnClose{IDC_BTN_TREECLOSE, this};

  static constexpr int kTabBarHeight = 28;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnInitDialog();
  void PlaceControls();
  bool initialised_ = false;
};
