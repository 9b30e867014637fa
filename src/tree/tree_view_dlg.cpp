/*
 * Runs the camera tree panel: a camera tree and a view tree that share one image list cut from a
 * bitmap strip, plus two tab buttons along the bottom that choose which tree is shown. Create must
 * come first: it parents the pane, then OnInitDialog loads the button images, registers drop
 * targets on the parent's window, lays out the controls and fills both trees. RebuildTrees refills
 * both trees and g_viewGroups from a single model built from g_dbSession, so the groups always
 * match the view tree just built. Once initialised, PlaceControls runs again on every resize.
 */
#include "tree/tree_view_dlg.h"

#include <QPainter>

#include "config/db_session.h"
#include "platform/qt_resources.h"
#include "tree/camera_tree_model.h"
#include "tree/view_groups.h"

namespace {

constexpr int kImageListBitmap = 134;
constexpr int kImageSize = 18;

// Cuts the strip into 18-pixel squares from left to right and drops any partial square at the
// right end, so a 100-pixel-wide strip gives 5 icons covering 90 pixels. A missing bitmap gives an
// empty list.
std::vector<QIcon> LoadTreeImages() {
  std::vector<QIcon> images;
  const QImage strip = LoadBitmapResource(kImageListBitmap);
  if (strip.isNull()) return images;
  for (int x = 0; x + kImageSize <= strip.width(); x += kImageSize)
    images.emplace_back(QPixmap::fromImage(strip.copy(x, 0, kImageSize, kImageSize)));
  return images;
}

}  // namespace

CTreeViewDlg::CTreeViewDlg() = default;

CTreeViewDlg::~CTreeViewDlg() = default;

int CTreeViewDlg::Create(QWidget* parent) {
  setParent(parent);
  OnInitDialog();
  return 1;
}

void CTreeViewDlg::OnInitDialog() {
  // A second run would register the drop targets again and connect the tab buttons twice, so each
  // click would call its slot twice.
  if (initialised_) return;
  initialised_ = true;
  m_btnCameraTree.LoadImageStrip(130, 4);
  m_btnViewTree.LoadImageStrip(132, 4);
  m_btnClose.LoadImageStrip(133, 4);
  m_btnClose.setEnabled(false);
  m_btnCameraTree.setEnabled(false);
  // The panel never closes; its close button has no place in the tab bar.
  m_btnClose.hide();
  m_btnCameraTree.setToolTip(QStringLiteral("Camera tree"));
  m_btnViewTree.setToolTip(QStringLiteral("View tree"));
  connect(&m_btnCameraTree, &QAbstractButton::clicked, this, &CTreeViewDlg::ShowCameraTree);
  connect(&m_btnViewTree, &QAbstractButton::clicked, this, &CTreeViewDlg::ShowViewTree);

  m_imageList = LoadTreeImages();
  // One window takes one drop target: the camera tree's serves every drop.
  if (QWidget* parent = parentWidget()) {
    m_cameraTree.m_dropTarget.Register(parent->window());
    m_viewTree.m_dropTarget.Register(parent->window());
  }
  m_cameraTree.DeleteAllItems();
  m_viewTree.DeleteAllItems();
  if (m_nTreeMode == 0) {
    m_cameraTree.show();
    m_viewTree.hide();
  }
  PlaceControls();
  RebuildTrees();
}

void CTreeViewDlg::RebuildTrees() {
  m_cameraTree.DeleteAllItems();
  m_viewTree.DeleteAllItems();
  // The groups are replaced from the same model as the view tree, so a group's index stays the one
  // that tree was built with.
  g_viewGroups.clear();
  CameraTreeModel model = BuildCameraTreeModel(g_dbSession);
  m_cameraTree.AddNodes(model.cameraTree, m_imageList);
  m_viewTree.AddNodes(model.viewTree, m_imageList);
  g_viewGroups = std::move(model.groups);
  m_cameraTree.viewport()->update();
  m_viewTree.viewport()->update();
}

void CTreeViewDlg::ShowCameraTree() {
  m_nTreeMode = 0;
  m_btnCameraTree.setEnabled(false);
  m_btnViewTree.setEnabled(true);
  m_cameraTree.show();
  m_viewTree.hide();
}

void CTreeViewDlg::ShowViewTree() {
  m_nTreeMode = 1;
  m_btnViewTree.setEnabled(false);
  m_btnCameraTree.setEnabled(true);
  m_viewTree.show();
  m_cameraTree.hide();
}

void CTreeViewDlg::PlaceControls() {
  const int w = width();
  const int h = height();
  // The trees fill the pane above the 28-pixel tab bar. qMax stops the height going negative: a
  // pane 20 pixels high gives trees of height 0, not -8.
  const QRect treeRect(0, 0, w, qMax(0, h - kTabBarHeight));
  m_cameraTree.setGeometry(treeRect);
  m_viewTree.setGeometry(treeRect);
  // The buttons sit 25 pixels above the bottom and span x 4 to 83 (4+40, then 44+39). paintEvent
  // leaves exactly that span out of the tab line.
  m_btnCameraTree.setGeometry(4, h - 25, 40, 23);
  m_btnViewTree.setGeometry(44, h - 25, 39, 23);
}

void CTreeViewDlg::resizeEvent(QResizeEvent* event) {
  CPaneDlg::resizeEvent(event);
  // Layout waits for OnInitDialog, which loads the controls first.
  if (initialised_) PlaceControls();
}

void CTreeViewDlg::paintEvent(QPaintEvent*) {
  // The tab line the two buttons stand on.
  QPainter p(this);
  p.setPen(QPen(Qt::black, 1));
  const int y = height() - 25;
  // The gap from x 4 to 83 is where the two tab buttons stand.
  p.drawLine(0, y, 4, y);
  p.drawLine(83, y, width(), y);
}
