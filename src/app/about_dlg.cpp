/*
 * Builds the about box: an icon label and a selectable text label side by side above an OK button.
 * The text comes from the static AboutText, which can be called without creating the dialog.
 */
#include "app/about_dlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/qt_resources.h"

QString CAboutDlg::AboutText() {
  // An empty application version shows as "unknown". The Qt version at run time and the one built
  // against are both shown.
  const QString version = QCoreApplication::applicationVersion();
  return QStringLiteral("Roreruv version %1\nQt %2 (built with %3)\n\nCopyright (C) 2026")
      .arg(version.isEmpty() ? QStringLiteral("unknown") : version, QString::fromLatin1(qVersion()),
           QStringLiteral(QT_VERSION_STR));
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Roreruv"));
  auto* icon = new QLabel(this);
  icon->setPixmap(LoadIconResource(128).pixmap(32, 32));
  m_pText = new QLabel(AboutText(), this);
  m_pText->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(m_pText, 1);
  auto* column = new QVBoxLayout(this);
  column->addLayout(row);
  column->addWidget(buttons);
  // Fixes the dialog at its laid-out size, so it cannot be resized.
  setFixedSize(sizeHint());
}
