// The "Options" dialog: the two hotkeys and the tray behaviour.
//
// The dialog edits a private copy of the options: every change in a hotkey
// box goes into the copy at once, and any click on the "Show tray icon " group
// or its two items stores the group's box and both items into it. "O&K" makes
// the main options take the copy (Assign, which raises their OnChange once);
// "&Cancel" changes nothing. Where the session has no system tray or no
// system-wide hotkeys the dialog says so and what to do instead.
#pragma once

#include <QDialog>

#include "console/options/ConsoleGlobalOptions.h"

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class TKwHotKeyEdit;

class TZRKOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // options: the main options, not owned; they change only on "O&K".
  explicit TZRKOptionsDialog(TZRKConsoleGlobalOptions& options, QWidget* parent = nullptr);
  ~TZRKOptionsDialog() override;

  // Shows the dialog modally; true when it was closed with "O&K".
  static bool Execute(TZRKConsoleGlobalOptions& options, QWidget* parent);

  // The private copy the dialog edits.
  const TZRKConsoleGlobalOptions& Edited() const { return FEdited; }

  // What the session offers; by default asked of the tray icon and the
  // hotkey components. An empty reason means hotkeys are available.
  void SetEnvironment(bool trayAvailable, const QString& hotKeysUnavailableReason);

 protected:
  void accept() override;

 private:
  void ShowOptions();
  void StoreTrayGroup();

  TZRKConsoleGlobalOptions& FOptions;
  TZRKConsoleGlobalOptions FEdited;
  QFormLayout* FHotKeyForm;
  TKwHotKeyEdit* FRestoreHotKey;
  TKwHotKeyEdit* FIgnorePacketsHotKey;
  QGroupBox* FTrayGroup;
  QCheckBox* FMinimizeToTray;
  QCheckBox* FCloseToTray;
  QLabel* FHotKeyNote;
  QLabel* FTrayNote;
  QPushButton* FOk;
  QPushButton* FCancel;
};
