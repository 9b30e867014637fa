#pragma once
// "Export": writes the recorded frames of a span of the loaded day into
// Matroska files, one per camera, on a worker thread with a progress bar and
// Cancel. The camera is one bound slot of the page or all of them.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/instant.h"
#include "store/span_export.h"

class CExportDlg : public QDialog {
  Q_OBJECT

 public:
  // cameras: the page's bound cameras, the one to offer first at the front.
  // day: the loaded day; from: the instant whose minute prefills the span.
  // folder: where the target goes by default.
  CExportDlg(QWidget* parent, std::string root, const Instant& day, std::vector<std::string> cameras,
             const Instant& from, const QString& folder);
  ~CExportDlg() override;

  // The files the current choices write: the target itself for one camera;
  // for all cameras the target's name with each camera's name appended.
  std::vector<QString> TargetFiles() const;
  // The span in milliseconds since midnight; a "To" of 00:00:00 is the end
  // of the day.
  int FromMs() const;
  int ToMs() const;

  // The Export button: checks the choices and starts the worker.
  void OnExport();
  // The Cancel button: stops a running export, else closes the dialog.
  void OnCancel();
  bool IsExporting() const { return m_worker.joinable(); }
  // One result per file of the last export, in TargetFiles() order.
  const std::vector<SpanExportResult>& Results() const { return m_results; }
  // The folder of the last finished export's files (empty before).
  QString FinishedFolder() const { return m_finishedFolder; }

  QComboBox m_comboCamera;
  QTimeEdit m_editFrom;
  QTimeEdit m_editTo;
  QLineEdit m_editTarget;
  QPushButton m_btnBrowse;
  QProgressBar m_progress;
  QLabel m_status;
  QPushButton m_btnExport;
  QPushButton m_btnCancel;

 protected:
  void reject() override;

 private:
  bool AllCameras() const;
  std::vector<std::string> ChosenCameras() const;
  void SetDefaultTarget();
  void OnBrowse();
  void SetInputsEnabled(bool enabled);
  // Worker -> UI thread, queued.
  void OnProgress(int permille);
  void OnFinished(std::vector<SpanExportResult> results);
  // Stops and joins a running worker (UI thread).
  void StopWorker();

  std::string m_root;
  Instant m_day;
  std::vector<std::string> m_cameras;
  QString m_folder;
  bool m_targetEdited = false;

  std::thread m_worker;
  // Set by the UI thread (Cancel, close, destruction), polled by the worker
  // before every frame.
  std::atomic<bool> m_cancel{false};
  std::vector<SpanExportResult> m_results;  // UI thread, after the worker posted them
  QString m_finishedFolder;
};
