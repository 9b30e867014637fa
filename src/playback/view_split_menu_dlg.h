#pragma once
// The split-mode picker: a small pop-up above the View Split button showing
// the offered split modes as rows of pictures. It is opened while the mouse
// button is still down and ends on the button's release; the picture under
// the pointer then is the choice. A plain click on the button (released on
// it without passing a picture) leaves it open until the next click, which
// chooses. Enter and Escape do nothing.
#include <QDialog>
#include <QImage>
#include <QRect>

#include "playback/split_mode_shape.h"
#include "playback/view_split_menu_layout.h"

class QMouseEvent;

class CViewSplitMenuDlg : public QDialog {
  Q_OBJECT

 public:
  CViewSplitMenuDlg();
  ~CViewSplitMenuDlg() override;

  // Loads the strip, lays the pictures out, places the window with its bottom
  // edge on the anchor's top edge, shows it and captures the mouse. Returns 1.
  int OnInitDialog();
  // OnInitDialog, then runs until the picker ends: 1 when the mouse button
  // came up (read HotItem for the choice), 0 when it was closed otherwise.
  int DoModal();

  // The main window's picker: offers the twelve split modes in two rows
  // above `anchor` (screen coordinates) with `currentMode` framed; returns
  // the chosen mode or -1.
  static int PickSplitMode(const QRect& anchor, int currentMode);
  // Ends the picker with `result`, releasing the mouse.
  void done(int result) override;

  // The picture under the pointer (-1 for none); the choice once ended.
  int HotItem() const { return m_nHotItem; }
  int Pressed() const { return m_bPressed; }
  const SplitMenuLayout& Layout() const { return m_layout; }

  // Set by the caller before DoModal.
  int m_nImageStrip = 0;   // bitmap resource id: the pictures side by side
  int m_nItemWidth = 0;    // width of one picture
  int m_nRows = 1;
  int m_nItemCount = 0;    // pictures offered, from the left of the strip
  QRect m_rcAnchor;        // screen coordinates: the button that opened the picker
  int m_nPreselected = -1; // framed sunken while not hot

  static constexpr int kSplitStripBitmap = 146;
  static constexpr int kSplitItemWidth = 32;
  static constexpr int kSplitItemCount = kSplitModeCount;
  static constexpr int kSplitRows = 2;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void DrawEdge(QPainter& painter, const Rect& rect, bool sunken) const;
  void DrawBorder(QPainter& painter) const;
  // A release that ends the click which opened the picker.
  bool IsOpeningClick(const QMouseEvent& event) const;

  QImage m_strip;
  SplitMenuLayout m_layout;
  int m_bInitialised = 0;
  int m_nHotItem = -1;
  int m_bPressed = 0;
  bool m_bPassedPicture = false;  // a picture was hot during the opening press
};
