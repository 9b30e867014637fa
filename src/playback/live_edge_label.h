#pragma once
// "LIVE" beside the control panel's clock while playback follows a day that
// is still being recorded, waiting at its newest frame.
#include <QLabel>

class CLiveEdgeLabel : public QLabel {
  Q_OBJECT

 public:
  explicit CLiveEdgeLabel(QWidget* parent);
  // Shows or hides the mark. Any thread: from another than the label's, the
  // change is posted to the UI thread.
  void SetLive(bool live);
};
