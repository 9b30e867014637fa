// Opens the client's main window with cameras bound and a day selected, for
// looking at the camera view under Xvfb. Records stand in for a logon.
//   view_shot [--export] YYYYMMDD [HH:MM:SS] "Server|Camera" ["Server|Camera" ...]
// With a time the view seeks there after the day is selected; --export then
// opens the view's export dialog for slot 1 and, a second later, exports the
// hour from that time.
// Run it where the client runs (working directory with Logo/, drive C set).
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>

#include "app/roreruv_dlg.h"
#include "config/db_session.h"
#include "config/video_server.h"
#include "platform/instant.h"
#include "platform/qt_message_box.h"
#include "playback/export_dlg.h"
#include "playback/playback_engine.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool openExport = argc > 1 && std::string(argv[1]) == "--export";
  if (openExport) {
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: view_shot [--export] YYYYMMDD [HH:MM:SS] \"Server|Camera\" ...\n");
    return 2;
  }
  InstallQtMessageBox();
  Instant day;
  if (!ParseDay(argv[1], day)) {
    std::fprintf(stderr, "bad day %s\n", argv[1]);
    return 2;
  }
  day.wHour = 3;
  int first = 2;
  Instant at = day;
  const bool seek = ParseTimeOfDay(argv[2], at);
  if (seek) first = 3;
  CRoreruvDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  for (int i = first; i < argc; ++i) {
    const std::string camera = argv[i];
    const size_t bar = camera.find('|');
    auto record = std::make_unique<CVideoServer>();
    record->m_strServerName = camera.substr(0, bar);
    record->m_strName = bar == std::string::npos ? std::string() : camera.substr(bar + 1);
    record->m_nType = kUserCameraType;
    g_dbSession.AddVideoServer(std::move(record));
    dlg.m_cameraViewDlg.BindCamera(i - first, g_dbSession.ServerCount() - 1, -1);
  }
  dlg.m_cameraViewDlg.Core().SelectDay(day);
  if (seek) dlg.m_cameraViewDlg.Core().Engine().SeekTo(at, -1, true, true);
  if (openExport) {
    QTimer::singleShot(500, &dlg, [&dlg] { dlg.m_cameraViewDlg.OnMenuCommand(CCameraViewDlg::kCmdExport, 0); });
    QTimer::singleShot(1500, &dlg, [at] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CExportDlg*>(w)) {
          d->m_editTo.setTime(QTime(at.wHour + 1, at.wMinute, 0));
          d->OnExport();
        }
    });
  }
  return app.exec();
}
