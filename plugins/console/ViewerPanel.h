// The console's viewer container (contViewers): it holds every plug-in's
// "Viewer" form once and shows viewer 0 of the focused message's subtype, or
// nothing for a subtype without viewer. A viewer that fails shows why inside
// the panel; nothing pops up on a selection.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

class TZRKConsolePluginManager;
class TZRKLogMessage;

class TZRKViewerPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TZRKViewerPanel(QWidget* parent = nullptr);
  ~TZRKViewerPanel() override;

  // Places every plug-in's viewer form in the panel (once per manager). The
  // manager takes its forms back (Detach) before it goes.
  void AttachForms(TZRKConsolePluginManager* manager);
  // Gives the forms back to their plug-ins (they are hidden, unparented).
  void Detach();

  // Shows viewer 0 of the message's subtype with the message, or an empty
  // panel for null or an unregistered subtype.
  void UpdateViewer(const TZRKLogMessage* message);

  // The form shown, or null when the panel is empty.
  QWidget* CurrentViewer() const;
  // The panel's own error text (a viewer that failed without saying why).
  QString ErrorText() const;

 private:
  void ShowError(const QString& text);

  TZRKConsolePluginManager* FManager = nullptr;
  QLabel* FError;
  QStackedWidget* FStack;
  QWidget* FEmpty;
  std::vector<QPointer<QWidget>> FForms;
};
