// Evidence out of the camera view with real key events and the real menu:
// the snapshot file holds the recorded JPEG byte for byte (checked against
// rurtool frame -o), Ctrl+C copies the picture as shown, and the export
// dialog writes the same file as rurtool export.
#include "playback/view_evidence.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QSettings>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/popup_menu_window.h"
#include "config/db_session.h"
#include "config/video_server.h"
#include "message_box_recorder.h"
#include "platform/shared_file.h"
#include "playback/camera_view_dlg.h"
#include "playback/export_dlg.h"
#include "playback/playback_engine.h"
#include "playback_fixture.h"
#include "rur_writer.h"
#include "temp_dir.h"

namespace {

std::string Quote(const std::string& s) { return "'" + s + "'"; }

int Rurtool(const std::string& args) {
  const std::string command = Quote(RURTOOL_PATH) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FileBytes(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes, 1 << 24)) << path;
  return bytes;
}

class ViewEvidenceTest : public ::testing::Test {
 protected:
  ViewEvidenceTest() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settingsDir.Path()));
    QSettings().clear();
    previousChooser = CViewEvidence::SetFolderChooser([this](QWidget*, const QString& current) {
      ++chooserCalls;
      chooserOffered = current;
      return QString::fromStdString(snapshots.Path());
    });

    // Two cameras on 2012-12-05: "Gate" with frames at 08:00:00.000 and .400,
    // 08:00:01.000 and 08:00:02.500; "Quay" with one at 08:00:01.200. Each
    // frame has its own colour.
    RurWriter gate;
    gate.AddFrame(0, 0, 0, SolidJpeg(32, 24, 200, 0, 0));
    gate.AddFrame(0, 0, 400, SolidJpeg(32, 24, 0, 200, 0));
    gate.AddFrame(0, 1, 0, SolidJpeg(32, 24, 0, 0, 200));
    gate.AddFrame(0, 2, 500, SolidJpeg(32, 24, 100, 100, 0));
    EXPECT_TRUE(gate.WriteTo(root / "[Site] Gate/20121205/A080000.rur"));
    RurWriter quay;
    quay.AddFrame(0, 1, 200, SolidJpeg(32, 24, 0, 100, 100));
    EXPECT_TRUE(quay.WriteTo(root / "[Site] Quay/20121205/A080000.rur"));

    dlg = std::make_unique<CCameraViewDlg>();
    dlg->Create(nullptr);
    boxes.texts.clear();  // no logo here
    dlg->Core().SetRootPath(root.Path());
    dlg->Core().SetControlPanel(&panel);
    dlg->resize(400, 300);
    dlg->show();
    dlg->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    gateServer = AddRecord("Gate");
    quayServer = AddRecord("Quay");
  }
  ~ViewEvidenceTest() override {
    if (CPopupMenuWindow* menu = dlg->ContextMenu(); menu && menu->Window())
      QTest::keyClick(menu->Window(), Qt::Key_Escape);
    dlg.reset();
    g_dbSession.RemoveAll();
    CViewEvidence::SetFolderChooser(previousChooser);
    CViewEvidence::SetExportDialogRunner(nullptr);
  }

  int AddRecord(const std::string& name) {
    auto record = std::make_unique<CVideoServer>();
    record->m_strServerName = "Site";
    record->m_strName = name;
    record->m_nType = kUserCameraType;
    g_dbSession.AddVideoServer(std::move(record));
    return g_dbSession.ServerCount() - 1;
  }
  void LoadDay() {
    dlg->Core().SelectDay(MakeInstant(2012, 12, 5));
    QApplication::processEvents();
  }
  QRect Picture(int slot) {
    const Rect& r = dlg->Core().Slot(slot).boxes.picture;
    return QRect(r.left, r.top, r.Width(), r.Height()).adjusted(0, 0, -1, -1);
  }
  // The context menu over a slot: whether "Save snapshot..." and "Export..."
  // can be chosen.
  std::pair<bool, bool> MenuOffers(int slot) {
    const QPoint p = Picture(slot).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, dlg->mapToGlobal(p));
    QApplication::sendEvent(dlg.get(), &event);
    std::pair<bool, bool> offers{false, false};
    bool seenSnapshot = false, seenExport = false;
    for (const PopupMenuItem& item : dlg->ContextMenu()->Items()) {
      const bool enabled = (item.flags & (kPopupGreyed | kPopupNotSelectable)) == 0;
      if (item.text == "Save snapshot...") seenSnapshot = true, offers.first = enabled;
      if (item.text == "Export...") seenExport = true, offers.second = enabled;
    }
    EXPECT_TRUE(seenSnapshot && seenExport);
    QTest::keyClick(dlg->ContextMenu()->Window(), Qt::Key_Escape);
    // The offscreen platform does not hand activation back from the popup.
    dlg->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    return offers;
  }

  MessageBoxRecorder boxes{IDYES};
  TempDir root, snapshots, exports, settingsDir;
  PanelRecorder panel;
  std::unique_ptr<CCameraViewDlg> dlg;
  int gateServer = -1, quayServer = -1;
  int chooserCalls = 0;
  QString chooserOffered;
  CViewEvidence::FolderChooser previousChooser;
};

TEST_F(ViewEvidenceTest, CtrlSSavesTheRecordedJpegNamedByCameraAndInstant) {
  // Nothing bound, nothing shown: no snapshot, no export, no file.
  EXPECT_EQ(MenuOffers(0), std::make_pair(false, false));
  QTest::keyClick(dlg.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(chooserCalls, 0);

  dlg->BindCamera(0, gateServer, -1);
  dlg->BindCamera(1, quayServer, -1);
  LoadDay();
  // The day starts at 08:00:00.000, where the view shows the .000 frame.
  EXPECT_EQ(MenuOffers(0), std::make_pair(true, true));

  QTest::keyClick(dlg.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(chooserCalls, 1);  // the first snapshot asks for the folder
  const std::string name = "[Site] Gate 2012-12-05 08-00-00.000.jpg";
  ASSERT_TRUE(std::filesystem::exists(snapshots / name)) << "not saved as " << name;
  const std::string expected = exports / "expected.jpg";
  ASSERT_EQ(Rurtool("frame " + Quote(root / "[Site] Gate") + " 20121205 08:00:00.000 -o " + Quote(expected)), 0);
  EXPECT_TRUE(FileBytes(snapshots / name) == FileBytes(expected));
  EXPECT_EQ(QSettings().value(CViewEvidence::kSnapshotFolderKey).toString().toStdString(), snapshots.Path());

  // The next one goes to the remembered folder without asking; it follows
  // the frame shown. At 08:00:02.000 Gate shows 08:00:01.000 and Quay
  // 08:00:01.200 (the last frames before).
  dlg->Core().Engine().SeekTo(MakeInstant(2012, 12, 5, 8, 0, 2), -1, false, true);
  QApplication::processEvents();
  QTest::keyClick(dlg.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(chooserCalls, 1);
  EXPECT_TRUE(std::filesystem::exists(snapshots / "[Site] Gate 2012-12-05 08-00-01.000.jpg"));

  // The menu's "Save snapshot..." offers the folder again, for the slot under
  // the pointer.
  dlg->OnMenuCommand(CCameraViewDlg::kCmdSaveSnapshot, 1);
  EXPECT_EQ(chooserCalls, 2);
  EXPECT_EQ(chooserOffered.toStdString(), snapshots.Path());
  EXPECT_TRUE(std::filesystem::exists(snapshots / "[Site] Quay 2012-12-05 08-00-01.200.jpg"));
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(ViewEvidenceTest, CtrlCCopiesThePictureAsShownWithZoom) {
  QApplication::clipboard()->clear();
  QTest::keyClick(dlg.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QApplication::clipboard()->image().isNull());  // nothing shown, nothing copied

  dlg->BindCamera(0, gateServer, -1);
  LoadDay();
  {
    std::lock_guard<std::mutex> layout(dlg->Core().LayoutLock());
    ViewSlot& s = dlg->Core().Slot(0);
    s.zoomOn = true;
    s.zoomLevel = 3;
  }
  dlg->Core().PresentSlot(0);
  dlg->repaint();
  QTest::keyClick(dlg.get(), Qt::Key_C, Qt::ControlModifier);
  const QImage copied = QApplication::clipboard()->image();
  const QImage shown = dlg->grab(Picture(0)).toImage();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), Picture(0).size());
  EXPECT_TRUE(copied.convertToFormat(QImage::Format_RGB32) == shown.convertToFormat(QImage::Format_RGB32));
  // The shown frame is red (200, 0, 0): the copy is the picture, not the
  // grey of an empty slot.
  const QColor centre = copied.pixelColor(copied.width() / 2, copied.height() / 2);
  EXPECT_GT(centre.red(), 150);
  EXPECT_LT(centre.green(), 60);
}

TEST_F(ViewEvidenceTest, ExportDialogWritesWhatRurtoolExportWrites) {
  dlg->BindCamera(0, gateServer, -1);
  dlg->BindCamera(1, quayServer, -1);
  LoadDay();
  QSettings().setValue(CViewEvidence::kExportFolderKey, QString::fromStdString(exports.Path()));

  std::vector<std::string> offered;
  std::vector<SpanExportResult> results;
  QString defaultTarget;
  std::function<void(CExportDlg&)> script;
  CViewEvidence::SetExportDialogRunner([&](CExportDlg& d) {
    for (int i = 0; i < d.m_comboCamera.count(); ++i) offered.push_back(d.m_comboCamera.itemText(i).toStdString());
    defaultTarget = d.m_editTarget.text();
    script(d);
    QTest::mouseClick(&d.m_btnExport, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.IsExporting(); }, 10000));
    EXPECT_EQ(d.m_progress.value(), 1000);
    results = d.Results();
  });

  // Slot 1 under the pointer: its camera first; the span prefilled with the
  // current minute.
  script = [](CExportDlg&) {};
  dlg->OnMenuCommand(CCameraViewDlg::kCmdExport, 1);
  EXPECT_EQ(offered, (std::vector<std::string>{"[Site] Quay", "[Site] Gate", "All bound slots of the page"}));
  const std::string quayFile = exports / "[Site] Quay 2012-12-05 08-00-00 - 08-01-00.mkv";
  EXPECT_EQ(defaultTarget.toStdString(), quayFile);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].status, SpanExportStatus::kDone);
  EXPECT_EQ(results[0].framesWritten, 1);
  const std::string quayExpected = exports / "quay-tool.mkv";
  ASSERT_EQ(Rurtool("export " + Quote(root / "[Site] Quay") + " 20121205 08:00:00 08:01:00 -o " + Quote(quayExpected)), 0);
  EXPECT_TRUE(FileBytes(quayFile) == FileBytes(quayExpected));

  // All cameras, a span from 08:00:00.000 to 08:00:02: one file per camera.
  offered.clear();
  script = [&](CExportDlg& d) {
    d.m_comboCamera.setCurrentIndex(2);
    d.m_editTo.setTime(QTime(8, 0, 2));
    d.m_editTarget.setText(QString::fromStdString(exports / "incident.mkv"));
  };
  dlg->OnMenuCommand(CCameraViewDlg::kCmdExport, 0);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].framesWritten, 3);  // Gate: 08:00:00.000, .400, 08:00:01.000
  EXPECT_EQ(results[1].framesWritten, 1);
  const std::string gateExpected = exports / "gate-tool.mkv";
  ASSERT_EQ(Rurtool("export " + Quote(root / "[Site] Gate") + " 20121205 08:00:00 08:00:02 -o " + Quote(gateExpected)), 0);
  EXPECT_TRUE(FileBytes(exports / "incident [Site] Gate.mkv") == FileBytes(gateExpected));
  EXPECT_TRUE(std::filesystem::exists(exports / "incident [Site] Quay.mkv"));
  EXPECT_TRUE(boxes.texts.empty());
}

}  // namespace
