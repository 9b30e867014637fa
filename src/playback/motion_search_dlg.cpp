/*
 * Builds the motion search dialog and runs one search at a time on the job's thread. StartSearch
 * turns the slider and the two times into a request, disables the inputs and starts a 100 ms timer
 * that copies the job's progress into the bar. The job's callback posts the result through the
 * application's event queue to OnDone, which stops the timer, waits for the job and then accepts
 * or rejects. While a search runs, reject only asks the job to cancel, so the dialog then closes
 * from OnDone.
 */
#include "playback/motion_search_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Seconds since midnight; for example 01:02:03 gives 3600 + 120 + 3 = 3723.
int SecondOf(const QTime& t) { return t.hour() * 3600 + t.minute() * 60 + t.second(); }
}  // namespace

CMotionSearchDlg::CMotionSearchDlg(QWidget* parent, const QString& title, std::vector<RecordingFileEntry> files,
                                   const RegionFractions& region)
    : QDialog(parent), m_files(std::move(files)), m_region(region) {
  setWindowTitle(QStringLiteral("Motion search"));
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(title, this);
  heading->setWordWrap(true);
  layout->addWidget(heading);
  // The fractions are shown as whole percentages; for example x = 0.25 shows "left 25 %".
  layout->addWidget(new QLabel(QStringLiteral("Region: left %1 %, top %2 %, width %3 %, height %4 % of the picture")
                                   .arg(region.x * 100, 0, 'f', 0)
                                   .arg(region.y * 100, 0, 'f', 0)
                                   .arg(region.w * 100, 0, 'f', 0)
                                   .arg(region.h * 100, 0, 'f', 0),
                               this));

  auto* form = new QFormLayout;
  auto* sensitivityRow = new QHBoxLayout;
  m_pSensitivity = new QSlider(Qt::Horizontal, this);
  m_pSensitivity->setRange(kMotionMinSensitivity, kMotionMaxSensitivity);
  m_pSensitivity->setValue(kMotionDefaultSensitivity);
  m_pSensitivity->setTickPosition(QSlider::TicksBelow);
  m_pSensitivity->setTickInterval(1);
  m_pSensitivity->setPageStep(1);
  m_pSensitivityValue = new QLabel(this);
  // Wide enough for the longest text the label takes, so the label keeps its width as the value
  // changes.
  m_pSensitivityValue->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("10 (most)")));
  sensitivityRow->addWidget(m_pSensitivity, 1);
  sensitivityRow->addWidget(m_pSensitivityValue);
  form->addRow(QStringLiteral("Sensitivity:"), sensitivityRow);
  connect(m_pSensitivity, &QSlider::valueChanged, this, &CMotionSearchDlg::ShowSensitivity);
  // The value was set before the connection, so the label is filled once here.
  ShowSensitivity(m_pSensitivity->value());

  auto* spanRow = new QHBoxLayout;
  m_pFrom = new QTimeEdit(QTime(0, 0, 0), this);
  m_pTo = new QTimeEdit(QTime(23, 59, 59), this);
  for (QTimeEdit* edit : {m_pFrom, m_pTo}) edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  spanRow->addWidget(m_pFrom);
  spanRow->addWidget(new QLabel(QStringLiteral("to"), this));
  spanRow->addWidget(m_pTo);
  spanRow->addStretch(1);
  form->addRow(QStringLiteral("From:"), spanRow);
  layout->addLayout(form);

  m_pProgress = new QProgressBar(this);
  // Progress is kept in thousandths: the poll multiplies the job's fraction by 1000, so 0.42 shows
  // as 420.
  m_pProgress->setRange(0, 1000);
  m_pProgress->setValue(0);
  m_pProgress->setTextVisible(false);
  layout->addWidget(m_pProgress);
  m_pStatus = new QLabel(QStringLiteral("Press Search to look for motion in the region."), this);
  layout->addWidget(m_pStatus);

  auto* buttons = new QDialogButtonBox(this);
  m_pSearch = buttons->addButton(QStringLiteral("Search"), QDialogButtonBox::AcceptRole);
  m_pCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  m_pSearch->setDefault(true);
  connect(m_pSearch, &QPushButton::clicked, this, &CMotionSearchDlg::StartSearch);
  connect(m_pCancel, &QPushButton::clicked, this, &CMotionSearchDlg::reject);
  layout->addWidget(buttons);

  m_pPoll = new QTimer(this);
  m_pPoll->setInterval(100);
  connect(m_pPoll, &QTimer::timeout, this,
          [this] { m_pProgress->setValue(static_cast<int>(m_job.Progress() * 1000)); });
}

CMotionSearchDlg::~CMotionSearchDlg() {
  // The job's destructor cancels and joins; its callback may still post to
  // this dialog, and the QPointer in it drops the call.
}

void CMotionSearchDlg::ShowSensitivity(int value) {
  QString text = QString::number(value);
  if (value == kMotionMinSensitivity) text += QStringLiteral(" (least)");
  if (value == kMotionMaxSensitivity) text += QStringLiteral(" (most)");
  m_pSensitivityValue->setText(text);
}

void CMotionSearchDlg::StartSearch() {
  // StartSearch is public, so a call while a search runs is ignored.
  if (m_bSearching) return;
  const int from = SecondOf(m_pFrom->time());
  const int to = SecondOf(m_pTo->time());
  // Equal times pass, which searches a single second.
  if (to < from) {
    m_pStatus->setText(QStringLiteral("The span ends before it starts."));
    return;
  }
  MotionSearchRequest request;
  request.files = m_files;
  request.fromSecond = from;
  request.toSecond = to;
  request.region = m_region;
  request.sensitivity = m_pSensitivity->value();
  m_bSearching = true;
  m_bCancelling = false;
  // Cancel stays enabled so a running search can be stopped.
  for (QWidget* w : std::initializer_list<QWidget*>{m_pSensitivity, m_pFrom, m_pTo, m_pSearch}) w->setEnabled(false);
  m_pProgress->setValue(0);
  m_pStatus->setText(QStringLiteral("Searching..."));
  m_pPoll->start();
  // The result comes on the job's thread: hand it to this one.
  QPointer<CMotionSearchDlg> self(this);
  // The QPointer becomes null if the dialog is destroyed before the queued call runs, and the
  // result is then dropped; posting to qApp runs the call on the application's thread.
  m_job.Start(std::move(request), [self](MotionSearchResult result) {
    QMetaObject::invokeMethod(
        qApp, [self, result = std::move(result)]() mutable {
          if (self) self->OnDone(std::move(result));
        },
        Qt::QueuedConnection);
  });
}

void CMotionSearchDlg::OnDone(MotionSearchResult result) {
  m_pPoll->stop();
  // The callback runs on the job's thread, so that thread may not have ended yet; the wait comes
  // before m_bSearching is cleared.
  m_job.Wait();
  m_bSearching = false;
  // The base reject is called directly, since the override only exists to turn Cancel into a
  // cancel request.
  if (m_bCancelling || result.cancelled) {
    QDialog::reject();
    return;
  }
  // The last poll may have shown less than the whole bar.
  m_pProgress->setValue(1000);
  m_result = std::move(result);
  accept();
}

// QDialog also calls reject for Escape and when the window is closed, so these too cancel a
// running search first.
void CMotionSearchDlg::reject() {
  if (m_bSearching) {
    // Stops within one frame's work; OnDone then closes the dialog.
    m_bCancelling = true;
    m_pStatus->setText(QStringLiteral("Cancelling..."));
    // Disabled so that a second press does not ask the job to cancel again.
    m_pCancel->setEnabled(false);
    m_job.Cancel();
    return;
  }
  QDialog::reject();
}
