// The about box: "Ostrolog Console", a header picture, the loaded modules with
// their details, the system line and the available memory.
//
// The plug-in manager hands over what it found, in its order: the modules it
// loaded (TZRKAboutModule) and the files it skipped with the reason
// (TZRKSkippedModule). A loaded module's list line is its plug-in's name and
// " (file)" when the module is the running program itself, else the module's
// file name; its details are "Version: %d.%d", "Author: ..." and
// "Description: ..." on three lines. A skipped file's line is its file name
// followed by " (not loaded)", its details the reason.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;

struct TZRKAboutModule {
  QString Name;      // the plug-in's name
  QString FileName;  // the module's file, with or without folder
  int MajorVersion = 0;
  int MinorVersion = 0;
  QString Author;
  QString Description;
};

struct TZRKSkippedModule {
  QString FileName;
  QString Reason;
};

class TZRKAboutBox : public QDialog {
  Q_OBJECT

 public:
  TZRKAboutBox(std::vector<TZRKAboutModule> modules, std::vector<TZRKSkippedModule> skipped,
               QWidget* parent = nullptr);
  ~TZRKAboutBox() override;

  // Shows the box modally.
  static void Execute(std::vector<TZRKAboutModule> modules, std::vector<TZRKSkippedModule> skipped,
                      QWidget* parent);

  // The list line and the details of a module; programFile is the running
  // program's file name (without folder).
  static QString ModuleLine(const TZRKAboutModule& module, const QString& programFile);
  static QString ModuleDetails(const TZRKAboutModule& module);

  // The header picture at the given size and pixel ratio.
  static QPixmap HeaderPicture(const QSize& size, qreal pixelRatio);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  std::vector<TZRKAboutModule> FModules;
  std::vector<TZRKSkippedModule> FSkipped;
  QListWidget* FList;
  QPlainTextEdit* FDetails;
  bool FCentred = false;
};
