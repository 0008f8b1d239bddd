// A top-level tool window that holds one floating dock site. Its left, top,
// width and height are the floating site's bounds in the layout document.
// Closing the window closes (hides) its panels; they can be shown again.
#pragma once

#include <QWidget>

class TFloatingSite;
class TZRKDockManager;

class TZRKFloatingForm : public QWidget {
  Q_OBJECT

 public:
  // parentWindow keeps the form above the program's window; it may be null.
  TZRKFloatingForm(TZRKDockManager* manager, QWidget* parentWindow);
  ~TZRKFloatingForm() override;

  TFloatingSite* Site() const { return FSite; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  TFloatingSite* FSite;
};
