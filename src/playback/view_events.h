#pragma once
// What the view core tells the window that shows it.

class IViewEvents {
 public:
  virtual ~IViewEvents() = default;
  // Redraw everything: the selected slot or the page changed during a seek,
  // or the day went and the slots show their empty look. UI thread.
  virtual void RedrawView() = 0;
  // The playback thread reached the end of the recordings and is ending. Runs
  // on the playback thread: hand the stop over to the UI thread (the program
  // arms timer 2000 on the view); never stop playback from here.
  virtual void OnPlaybackEnded() = 0;
};
