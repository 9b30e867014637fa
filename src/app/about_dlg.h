#pragma once
// The about box: the program's icon, name and version (the application
// version that main() sets from the build), the Qt version, and an OK button.
#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  static QString AboutText();
  QLabel* Text() const { return m_pText; }

 private:
  QLabel* m_pText = nullptr;
};
