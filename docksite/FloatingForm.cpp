#include "docksite/FloatingForm.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "docksite/DockPanel.h"
#include "docksite/FloatingSite.h"

TZRKFloatingForm::TZRKFloatingForm(TZRKDockManager* manager, QWidget* parentWindow)
    : QWidget(parentWindow, Qt::Tool) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setObjectName(QStringLiteral("FloatingForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FSite = new TFloatingSite(this, manager);
  FSite->setObjectName(QStringLiteral("FloatingSite"));
  layout->addWidget(FSite);
}

TZRKFloatingForm::~TZRKFloatingForm() = default;

void TZRKFloatingForm::closeEvent(QCloseEvent* e) {
  for (TZRKDockPanel* p : FSite->Panels()) p->ClosePanel();
  hide();
  e->ignore();
}
