/*
 * Builds the export form and keeps the target path in step with the camera and span until the user
 * sets it. On Export it turns the choices into one SpanExportRequest per camera for a worker
 * thread. The worker runs ExportSpanToMkv for each request and posts progress, and finally all
 * results, back to the dialog's thread as queued calls. OnFinished then joins the worker and
 * writes one status line per file. A joinable m_worker marks an export in progress, and m_cancel
 * is the one flag both threads touch.
 */
#include "playback/export_dlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/message_box.h"
#include "store/span_frame_reader.h"

namespace {

const char* const kAllCameras = "All bound slots of the page";

QString TimeText(int ms) {
  // Dashes instead of colons keep the text usable in file names; 29 430 000 ms gives "08-10-30",
  // and the end of the day, 86 400 000 ms, gives "24-00-00".
  return QString::asprintf("%02d-%02d-%02d", ms / 3'600'000, ms / 60000 % 60, ms / 1000 % 60);
}

QString DateText(const Instant& day) {
  return QString::asprintf("%04d-%02d-%02d", day.wYear, day.wMonth, day.wDay);
}

// A camera name as part of a file name.
QString FileSafe(const std::string& text) { return QString::fromStdString(FileSafeName(text)); }

}  // namespace

CExportDlg::CExportDlg(QWidget* parent, std::string root, const Instant& day, std::vector<std::string> cameras,
                       const Instant& from, const QString& folder)
    : QDialog(parent), m_root(std::move(root)), m_day(day), m_cameras(std::move(cameras)), m_folder(folder) {
  setWindowTitle(QStringLiteral("Export"));
  setModal(true);

  for (const std::string& camera : m_cameras) m_comboCamera.addItem(QString::fromStdString(camera));
  // The combined entry sits at index m_cameras.size(), right after the cameras, which is where
  // AllCameras looks for it.
  if (m_cameras.size() > 1) m_comboCamera.addItem(QString::fromUtf8(kAllCameras));

  // The minute of `from`, to the next minute.
  const QTime start(from.wHour % 24, from.wMinute % 60, 0);
  for (QTimeEdit* edit : {&m_editFrom, &m_editTo}) edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  m_editFrom.setTime(start);
  m_editTo.setTime(start.addSecs(60));
  m_editTo.setToolTip(QStringLiteral("The frame at this time is not included; 00:00:00 is the end of the day."));

  m_btnBrowse.setText(QStringLiteral("Browse..."));
  // Permille, the same scale the worker's overall progress uses.
  m_progress.setRange(0, 1000);
  m_progress.setValue(0);
  m_progress.setTextVisible(true);
  m_status.setWordWrap(true);
  m_btnExport.setText(QStringLiteral("Export"));
  m_btnExport.setDefault(true);
  m_btnCancel.setText(QStringLiteral("Cancel"));
  m_btnCancel.setAutoDefault(false);

  auto* target = new QHBoxLayout;
  target->addWidget(&m_editTarget, 1);
  target->addWidget(&m_btnBrowse);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Camera:"), &m_comboCamera);
  form->addRow(QStringLiteral("From:"), &m_editFrom);
  form->addRow(QStringLiteral("To:"), &m_editTo);
  form->addRow(QStringLiteral("File:"), target);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(&m_btnExport);
  buttons->addWidget(&m_btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Day: ") + DateText(m_day), this));
  layout->addLayout(form);
  layout->addWidget(&m_progress);
  layout->addWidget(&m_status);
  layout->addLayout(buttons);
  m_editTarget.setMinimumWidth(360);

  // From here on, a change of camera or span rewrites the target until the user types in it or
  // picks a file.
  SetDefaultTarget();
  connect(&m_comboCamera, &QComboBox::currentIndexChanged, this, [this] { SetDefaultTarget(); });
  connect(&m_editFrom, &QTimeEdit::timeChanged, this, [this] { SetDefaultTarget(); });
  connect(&m_editTo, &QTimeEdit::timeChanged, this, [this] { SetDefaultTarget(); });
  connect(&m_editTarget, &QLineEdit::textEdited, this, [this] { m_targetEdited = true; });
  connect(&m_btnBrowse, &QPushButton::clicked, this, &CExportDlg::OnBrowse);
  connect(&m_btnExport, &QPushButton::clicked, this, &CExportDlg::OnExport);
  connect(&m_btnCancel, &QPushButton::clicked, this, &CExportDlg::OnCancel);
}

CExportDlg::~CExportDlg() { StopWorker(); }

bool CExportDlg::AllCameras() const {
  return m_cameras.size() > 1 && m_comboCamera.currentIndex() == static_cast<int>(m_cameras.size());
}

std::vector<std::string> CExportDlg::ChosenCameras() const {
  if (AllCameras()) return m_cameras;
  const int i = m_comboCamera.currentIndex();
  // An empty combo reports -1 and yields no camera, which OnExport rejects.
  if (i < 0 || i >= static_cast<int>(m_cameras.size())) return {};
  return {m_cameras[static_cast<size_t>(i)]};
}

int CExportDlg::FromMs() const { return m_editFrom.time().msecsSinceStartOfDay(); }

int CExportDlg::ToMs() const {
  const int to = m_editTo.time().msecsSinceStartOfDay();
  return to == 0 ? kMillisecondsPerDay : to;
}

// "[Gate] Main 2026-12-01 08-00-00 - 08-01-00.mkv" in the folder; for all
// cameras the name without a camera, which each file then gets appended.
void CExportDlg::SetDefaultTarget() {
  // Once the user has typed or browsed a target, it is never overwritten.
  if (m_targetEdited) return;
  QString name = DateText(m_day) + QLatin1Char(' ') + TimeText(FromMs()) + QStringLiteral(" - ") +
                 TimeText(ToMs()) + QStringLiteral(".mkv");
  const auto cameras = ChosenCameras();
  // Only a single camera's name is put in front; with all cameras, TargetFiles appends each name
  // instead.
  if (!AllCameras() && !cameras.empty()) name = FileSafe(cameras.front()) + QLatin1Char(' ') + name;
  // With no folder given, the target goes to the home directory.
  m_editTarget.setText(QDir(m_folder.isEmpty() ? QDir::homePath() : m_folder).filePath(name));
}

std::vector<QString> CExportDlg::TargetFiles() const {
  const QString target = m_editTarget.text().trimmed();
  if (target.isEmpty()) return {};
  if (!AllCameras()) return {target};
  const QFileInfo info(target);
  // A target without a suffix gets "mkv"; "/out/clip.mkv" with a camera "Gate" becomes "/out/clip
  // Gate.mkv", since completeBaseName drops only the last suffix.
  const QString suffix = info.suffix().isEmpty() ? QStringLiteral("mkv") : info.suffix();
  std::vector<QString> files;
  for (const std::string& camera : m_cameras)
    files.push_back(info.dir().filePath(info.completeBaseName() + QLatin1Char(' ') + FileSafe(camera) +
                                        QLatin1Char('.') + suffix));
  return files;
}

void CExportDlg::OnBrowse() {
  const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Export to"), m_editTarget.text(),
                                                    QStringLiteral("Matroska video (*.mkv)"));
  if (file.isEmpty()) return;
  m_editTarget.setText(file);
  m_targetEdited = true;
}

void CExportDlg::SetInputsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{&m_comboCamera, &m_editFrom, &m_editTo, &m_editTarget,
                                                     &m_btnBrowse, &m_btnExport})
    w->setEnabled(enabled);
}

void CExportDlg::OnExport() {
  if (IsExporting()) return;
  const std::vector<std::string> cameras = ChosenCameras();
  const std::vector<QString> files = TargetFiles();
  // An empty target yields no files, so it fails here together with a missing camera.
  if (cameras.empty() || files.size() != cameras.size()) {
    ShowMessageBox("Choose a camera and a file to export to.");
    return;
  }
  // A To of 00:00:00 counts as the day's end, so 10:00 to 00:00:00 passes, while equal times fail.
  if (FromMs() >= ToMs()) {
    ShowMessageBox("The span must start before it ends.");
    return;
  }
  QStringList existing;
  for (const QString& f : files)
    if (QFileInfo::exists(f)) existing << f;
  // One question covers every existing file; No abandons the whole export.
  if (!existing.isEmpty() &&
      ShowMessageBox(("Replace the existing file?\n" + existing.join(QLatin1Char('\n'))).toStdString(),
                     MsgButtons::YesNo) != IDYES)
    return;

  std::vector<SpanExportRequest> requests;
  for (size_t i = 0; i < cameras.size(); ++i) {
    SpanExportRequest r;
    r.root = m_root;
    r.cameraDir = cameras[i];
    r.day = m_day;
    r.fromMs = FromMs();
    r.toMs = ToMs();
    r.outPath = files[i].toStdString();
    requests.push_back(std::move(r));
  }

  m_results.clear();
  m_finishedFolder.clear();
  m_cancel = false;
  SetInputsEnabled(false);
  m_progress.setValue(0);
  m_status.setText(QStringLiteral("Exporting..."));
  m_btnCancel.setText(QStringLiteral("Cancel"));
  // The requests are moved into the worker so it owns its own copies; the destructor and reject
  // join it through StopWorker before the dialog goes away.
  m_worker = std::thread([this, requests = std::move(requests)] {
    std::vector<SpanExportResult> results;
    const int count = static_cast<int>(requests.size());
    for (int i = 0; i < count; ++i) {
      results.push_back(ExportSpanToMkv(requests[static_cast<size_t>(i)], &m_cancel, [this, i, count](int permille) {
        // Each file takes an equal share of the bar: the second of two files at 500 permille gives
        // (1000 + 500) / 2 = 750.
        const int overall = (i * 1000 + permille) / count;
        QMetaObject::invokeMethod(this, [this, overall] { OnProgress(overall); }, Qt::QueuedConnection);
      }));
      // After a cancelled file, the remaining requests get no result, so results can be shorter
      // than the file list.
      if (results.back().status == SpanExportStatus::kCancelled) break;
    }
    // Posting the results is the worker's last step, so OnFinished's join returns once the thread
    // body ends.
    QMetaObject::invokeMethod(
        this, [this, results = std::move(results)]() mutable { OnFinished(std::move(results)); },
        Qt::QueuedConnection);
  });
}

void CExportDlg::OnProgress(int permille) {
  // A progress call still queued after the worker was joined is ignored.
  if (IsExporting()) m_progress.setValue(permille);
}

void CExportDlg::OnFinished(std::vector<SpanExportResult> results) {
  // Joining here makes IsExporting false again, so Cancel closes and Export can start anew.
  if (m_worker.joinable()) m_worker.join();
  m_results = std::move(results);
  const std::vector<QString> files = TargetFiles();
  QStringList lines;
  bool cancelled = false;
  for (size_t i = 0; i < m_results.size(); ++i) {
    const SpanExportResult& r = m_results[i];
    // The inputs stayed disabled during the export, so the recomputed TargetFiles lines up with
    // the results by index.
    const QString file = i < files.size() ? QFileInfo(files[i]).fileName() : QString();
    switch (r.status) {
      case SpanExportStatus::kDone:
        lines << QStringLiteral("%1: %2 frames").arg(file).arg(r.framesWritten) +
                     (r.framesSkipped ? QStringLiteral(" (%1 unreadable skipped)").arg(r.framesSkipped) : QString());
        // With several files, the folder of the last one done wins.
        if (i < files.size()) m_finishedFolder = QFileInfo(files[i]).absolutePath();
        break;
      case SpanExportStatus::kNoFrames:
        lines << QStringLiteral("%1: no frames in the span, not written").arg(file);
        break;
      case SpanExportStatus::kCancelled:
        cancelled = true;
        break;
      case SpanExportStatus::kFailed:
        lines << QStringLiteral("%1: failed, not written: %2").arg(file, QString::fromStdString(r.error));
        break;
    }
  }
  if (cancelled) lines << QStringLiteral("Cancelled; the file being written was removed.");
  // After a cancel, the bar stays where the export stopped.
  if (!cancelled) m_progress.setValue(1000);
  m_status.setText(lines.join(QLatin1Char('\n')));
  SetInputsEnabled(true);
  // Since no export runs now, the next click on this button goes straight to QDialog::reject.
  m_btnCancel.setText(QStringLiteral("Close"));
}

void CExportDlg::OnCancel() {
  if (IsExporting()) {
    // Only the flag is set; the dialog stays open and is updated by OnFinished once the worker
    // notices.
    m_cancel = true;
    m_status.setText(QStringLiteral("Cancelling..."));
    return;
  }
  QDialog::reject();
}

void CExportDlg::StopWorker() {
  if (!m_worker.joinable()) return;
  // The flag must be set before the join, or the join would wait for the whole export.
  m_cancel = true;
  // The worker polls the flag before every frame, so this is short.
  m_worker.join();
}

void CExportDlg::reject() {
  // Escape or the close box while exporting: cancel and wait for the removal
  // of the partial file before closing.
  StopWorker();
  QDialog::reject();
}
