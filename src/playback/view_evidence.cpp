/*
 * Connects the camera view window to saving, copying and exporting what its slots show. Two
 * window-wide shortcuts route Ctrl+S to SaveSnapshot and Ctrl+C to CopyPicture for whichever slot
 * the core has selected when the key is pressed. Choosing a folder and running the export dialog
 * go through replaceable hooks held in function-local statics, shared by every instance; an empty
 * hook falls back to the directory dialog or exec(). Chosen folders are kept in QSettings under
 * the two evidence keys, and the export folder falls back to the snapshot folder.
 */
#include "playback/view_evidence.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSettings>
#include <QToolTip>
#include <mutex>
#include <vector>

#include "platform/message_box.h"
#include "playback/camera_view_dlg.h"
#include "playback/export_dlg.h"
#include "playback/playback_engine.h"
#include "playback/slot_snapshot.h"

namespace {

// Built on first use and empty until SetFolderChooser installs one, so ChooseFolder then shows the
// directory dialog.
CViewEvidence::FolderChooser& Chooser() {
  static CViewEvidence::FolderChooser chooser;
  return chooser;
}

CViewEvidence::ExportDialogRunner& Runner() {
  static CViewEvidence::ExportDialogRunner runner;
  return runner;
}

// Cancel in either path yields an empty string, which SaveSnapshot takes as giving up.
QString ChooseFolder(QWidget* parent, const QString& current) {
  if (Chooser()) return Chooser()(parent, current);
  return QFileDialog::getExistingDirectory(parent, QStringLiteral("Folder for snapshots"), current);
}

// The adjust trims one pixel off the right and bottom: a box with left 10 and Width 100 becomes a
// QRect 99 pixels wide, covering x 10 to 108.
QRect PictureRect(CCameraView& view, int slot) {
  std::lock_guard<std::mutex> layout(view.LayoutLock());
  const Rect& r = view.Slot(slot).boxes.picture;
  // The area the view paints the picture into.
  return QRect(r.left, r.top, r.Width(), r.Height()).adjusted(0, 0, -1, -1);
}

}  // namespace

// Hands back the hook it replaces so a test can put it back; installing an empty function restores
// the dialog.
CViewEvidence::FolderChooser CViewEvidence::SetFolderChooser(FolderChooser chooser) {
  FolderChooser previous = std::move(Chooser());
  Chooser() = std::move(chooser);
  return previous;
}

CViewEvidence::ExportDialogRunner CViewEvidence::SetExportDialogRunner(ExportDialogRunner runner) {
  ExportDialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

CViewEvidence::CViewEvidence(CCameraViewDlg& view)
    : QObject(&view),
      m_view(view),
      m_saveShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &view),
      m_copyShortcut(QKeySequence::Copy, &view) {
  m_saveShortcut.setContext(Qt::WindowShortcut);
  m_copyShortcut.setContext(Qt::WindowShortcut);
  // The slot is read when the key is pressed, not when the shortcut is made.
  connect(&m_saveShortcut, &QShortcut::activated, this,
          [this] { SaveSnapshot(m_view.Core().SelectedSlot(), false); });
  connect(&m_copyShortcut, &QShortcut::activated, this, [this] { CopyPicture(m_view.Core().SelectedSlot()); });
}

bool CViewEvidence::CanSnapshot(int slot) const { return SlotHasSnapshot(m_view.Core(), slot); }

// Stops at the first bound slot on the page; page membership and state are read under the layout
// lock, the day flag before it.
bool CViewEvidence::CanExport() const {
  CCameraView& core = m_view.Core();
  if (!core.Day().dayLoaded) return false;
  std::lock_guard<std::mutex> layout(core.LayoutLock());
  for (int i = 0; i < kSlotCount; ++i)
    if (core.IsOnPage(i) && core.Slot(i).state == kSlotBound) return true;
  return false;
}

QString CViewEvidence::SaveSnapshot(int slot, bool chooseFolder) {
  SlotSnapshot snapshot;
  // The frame is taken before any folder prompt, so a slot with no frame never asks for a folder.
  if (!TakeSlotSnapshot(m_view.Core(), slot, snapshot)) return QString();

  QSettings settings;
  QString folder = settings.value(QLatin1String(kSnapshotFolderKey)).toString();
  // A remembered folder that no longer exists is asked for again, starting from the home directory
  // when none was stored; only a non-empty choice is saved.
  if (chooseFolder || folder.isEmpty() || !QFileInfo(folder).isDir()) {
    folder = ChooseFolder(&m_view, folder.isEmpty() ? QDir::homePath() : folder);
    if (folder.isEmpty()) return QString();
    settings.setValue(QLatin1String(kSnapshotFolderKey), folder);
  }

  // The name comes from the camera label and frame time, so the same frame saved twice writes the
  // same path.
  const QString path =
      QDir(folder).filePath(QString::fromStdString(SnapshotFileName(snapshot.label, snapshot.time)));
  // Written whole under a temporary name and renamed: never a partial JPEG.
  QSaveFile file(path);
  const bool ok = file.open(QIODevice::WriteOnly) &&
                  file.write(reinterpret_cast<const char*>(snapshot.jpeg.data()),
                             static_cast<qint64>(snapshot.jpeg.size())) ==
                      static_cast<qint64>(snapshot.jpeg.size()) &&
                  file.commit();
  // A file that was never committed leaves no file behind; the message names the path and the
  // QSaveFile error.
  if (!ok) {
    ShowMessageBox(("Unable to save the snapshot: " + path + "\n" + file.errorString()).toStdString());
    return QString();
  }
  const QRect area = PictureRect(m_view.Core(), slot);
  // The tip stays 3000 ms and is hidden early when the cursor leaves the picture area.
  QToolTip::showText(m_view.mapToGlobal(area.center()), QStringLiteral("Saved ") + QFileInfo(path).fileName(),
                     &m_view, area, 3000);
  return path;
}

bool CViewEvidence::CopyPicture(int slot) {
  if (!CanSnapshot(slot)) return false;
  const QRect area = PictureRect(m_view.Core(), slot);
  if (area.isEmpty()) return false;
  // Grabs the window's own rendering, so zoom and anything drawn over the picture are copied as
  // seen.
  QGuiApplication::clipboard()->setImage(m_view.grab(area).toImage());
  return true;
}

void CViewEvidence::OpenExportDialog(int slot) {
  if (!CanExport()) return;
  CCameraView& core = m_view.Core();
  std::vector<std::string> cameras;
  {
    std::lock_guard<std::mutex> layout(core.LayoutLock());
    // The requested slot's camera comes first only when it is valid, on the page and bound; the
    // others follow in slot order.
    if (slot >= 0 && slot < kSlotCount && core.IsOnPage(slot) && core.Slot(slot).state == kSlotBound)
      cameras.push_back(core.Slot(slot).label);
    for (int i = 0; i < kSlotCount; ++i) {
      const ViewSlot& s = core.Slot(i);
      if (i != slot && core.IsOnPage(i) && s.state == kSlotBound) cameras.push_back(s.label);
    }
  }
  // The same camera in two slots is exported once.
  std::vector<std::string> unique;
  // Keeps the first occurrence, so order survives: slot 3 "A", slot 0 "B", slot 5 "A" with slot 3
  // requested gives A, B.
  for (const std::string& c : cameras)
    if (std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(c);

  QSettings settings;
  QString folder = settings.value(QLatin1String(kExportFolderKey)).toString();
  if (folder.isEmpty()) folder = settings.value(QLatin1String(kSnapshotFolderKey)).toString();
  CExportDlg dlg(&m_view, core.RootPath(), core.Day().selectedDay, unique, core.Engine().CurrentTime(), folder);
  if (Runner()) {
    Runner()(dlg);
  } else {
    dlg.exec();
  }
  // A cancelled export leaves the remembered folder as it was.
  if (!dlg.FinishedFolder().isEmpty()) settings.setValue(QLatin1String(kExportFolderKey), dlg.FinishedFolder());
}
