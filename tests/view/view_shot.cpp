// Opens the client's main window with cameras bound and a day selected, for
// looking at the camera view under Xvfb. Records stand in for a logon.
//   view_shot YYYYMMDD [HH:MM:SS] "Server|Camera" ["Server|Camera" ...]
// With a time the view seeks there after the day is selected.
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
#include "playback/playback_engine.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: view_shot YYYYMMDD [HH:MM:SS] \"Server|Camera\" ...\n");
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
  return app.exec();
}
