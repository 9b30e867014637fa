#pragma once
// Evidence out of the camera view: a slot's frame saved as its recorded JPEG
// (context menu and Ctrl+S), the picture as shown copied to the clipboard
// (Ctrl+C), and the export of a span (context menu). The folders chosen are
// remembered between runs in the client's settings.
#include <QObject>
#include <QShortcut>
#include <QString>
#include <functional>

class CCameraViewDlg;
class CExportDlg;

class CViewEvidence : public QObject {
  Q_OBJECT

 public:
  // Registers Ctrl+S and Ctrl+C on the view's window: they work whatever
  // pane has the focus (a text field keeps its own Ctrl+C).
  explicit CViewEvidence(CCameraViewDlg& view);

  // True when the slot shows a recorded frame.
  bool CanSnapshot(int slot) const;
  // True when a day is loaded and a slot of the page is bound.
  bool CanExport() const;

  // Saves the slot's frame into the snapshot folder, asking for the folder
  // first when `chooseFolder` or when none is remembered or it is gone.
  // Returns the file written, empty when nothing was (with a message when it
  // failed).
  QString SaveSnapshot(int slot, bool chooseFolder);
  // The slot's picture area as the view shows it (zoom included) to the
  // clipboard; false when the slot shows no frame.
  bool CopyPicture(int slot);
  // Opens the export dialog for the page's bound cameras, `slot`'s first.
  void OpenExportDialog(int slot);

  // Settings keys.
  static constexpr const char* kSnapshotFolderKey = "evidence/snapshotFolder";
  static constexpr const char* kExportFolderKey = "evidence/exportFolder";

  // How a folder is chosen (default: a directory dialog); returns the folder
  // or empty for Cancel. Tests install their own. Returns the previous one.
  using FolderChooser = std::function<QString(QWidget* parent, const QString& current)>;
  static FolderChooser SetFolderChooser(FolderChooser chooser);
  // How the export dialog runs (default: exec()). Returns the previous one.
  using ExportDialogRunner = std::function<void(CExportDlg&)>;
  static ExportDialogRunner SetExportDialogRunner(ExportDialogRunner runner);

 private:
  CCameraViewDlg& m_view;
  QShortcut m_saveShortcut;
  QShortcut m_copyShortcut;
};
