#pragma once
// The motion search dialog: the region drawn over a slot's picture, a
// sensitivity slider (1-10) and the span of the day to search (the whole day
// by default); Search runs the search in the background with a progress bar
// and Cancel. The dialog is accepted when the search completes; Result()
// then holds what it found.
#include <QDialog>
#include <memory>

#include "store/motion_search.h"
#include "store/motion_search_job.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimeEdit;
class QTimer;

class CMotionSearchDlg : public QDialog {
  Q_OBJECT

 public:
  // `files` are the slot's files of the day, `title` names the camera and
  // the day for the operator.
  CMotionSearchDlg(QWidget* parent, const QString& title, std::vector<RecordingFileEntry> files,
                   const RegionFractions& region);
  ~CMotionSearchDlg() override;

  const MotionSearchResult& Result() const { return m_result; }
  bool IsSearching() const { return m_bSearching; }

  // For tests and scripted runs.
  QSlider* Sensitivity() const { return m_pSensitivity; }
  QTimeEdit* From() const { return m_pFrom; }
  QTimeEdit* To() const { return m_pTo; }
  QPushButton* SearchButton() const { return m_pSearch; }
  QPushButton* CancelButton() const { return m_pCancel; }
  QProgressBar* Progress() const { return m_pProgress; }

  void StartSearch();

 public slots:
  void reject() override;  // Cancel: stops a running search first

 private:
  void OnDone(MotionSearchResult result);
  void ShowSensitivity(int value);

  std::vector<RecordingFileEntry> m_files;
  RegionFractions m_region;
  CMotionSearchJob m_job;  // its callback posts to this dialog's thread
  MotionSearchResult m_result;
  bool m_bSearching = false;
  bool m_bCancelling = false;

  QSlider* m_pSensitivity = nullptr;
  QLabel* m_pSensitivityValue = nullptr;
  QTimeEdit* m_pFrom = nullptr;
  QTimeEdit* m_pTo = nullptr;
  QProgressBar* m_pProgress = nullptr;
  QLabel* m_pStatus = nullptr;
  QPushButton* m_pSearch = nullptr;
  QPushButton* m_pCancel = nullptr;
  QTimer* m_pPoll = nullptr;
};
