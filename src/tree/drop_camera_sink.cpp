/*
 * Chooses where dropped or double-clicked tree items go: to an installed sink if there is one,
 * else to a static sink that forwards to g_pMainDlg when it is set.
 */
#include "tree/drop_camera_sink.h"

#include "app/roreruv_dlg.h"

namespace {

class MainWindowSink : public IDropCameraSink {
 public:
  void DropCameraOnSlot(const _DRAGTREEITEM& item) override {
    if (g_pMainDlg) g_pMainDlg->DropCameraOnSlot(item);
  }
  void DropCameraAtPoint(const _DRAGTREEITEM& item, const QPoint& point) override {
    if (g_pMainDlg) g_pMainDlg->DropCameraAtPoint(item, point);
  }
};

MainWindowSink g_mainWindowSink;
IDropCameraSink* g_pInstalledSink = nullptr;

}  // namespace

IDropCameraSink& DropCameraSink() {
  // The installed sink is not owned; the caller must keep it alive while it is installed.
  return g_pInstalledSink ? *g_pInstalledSink : g_mainWindowSink;
}

IDropCameraSink* SetDropCameraSink(IDropCameraSink* sink) {
  IDropCameraSink* previous = g_pInstalledSink;
  g_pInstalledSink = sink;
  return previous;
}
