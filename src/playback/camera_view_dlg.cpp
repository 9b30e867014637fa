#include "playback/camera_view_dlg.h"

CCameraViewDlg* g_pCameraViewDlg = nullptr;

CCameraViewDlg::CCameraViewDlg() = default;

CCameraViewDlg::~CCameraViewDlg() {
  if (g_pCameraViewDlg == this) g_pCameraViewDlg = nullptr;
}

int CCameraViewDlg::Create(QWidget* parent) {
  setParent(parent);
  g_pCameraViewDlg = this;
  return 1;
}

void CCameraViewDlg::SetSplitMode(int mode) { m_nSplitMode = mode; }

// Paging, selection and binding act on the slots, which are not built yet.
void CCameraViewDlg::PagePrev() {}
void CCameraViewDlg::PageNext() {}
void CCameraViewDlg::SelectSlot(int) {}
int CCameraViewDlg::SlotAtScreenPoint(const QPoint&) const { return -1; }
void CCameraViewDlg::BindCamera(int, int, int) {}
void CCameraViewDlg::BindCameraRange(int, int, int) {}
void CCameraViewDlg::BindViewItem(int) {}

