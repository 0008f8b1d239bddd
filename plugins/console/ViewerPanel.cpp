/*
 * Lays out an error label above a QStackedWidget whose first page, FEmpty, stands for no viewer.
 * AttachForms moves each plug-in's Viewer form into the stack and registers the panel with the
 * manager; Detach hands the forms back. UpdateViewer picks viewer 0 of the message's subtype,
 * gives the message to its plug-in form, and shows any failure in the label.
 */
#include "plugins/console/ViewerPanel.h"

#include <QVBoxLayout>
#include <QVariant>

#include "logmsg/LogMessage.h"
#include "plugins/console/ConsolePluginManager.h"

TZRKViewerPanel::TZRKViewerPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("contViewers");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FError = new QLabel(this);
  FError->setObjectName("viewerPanelError");
  FError->setWordWrap(true);
  FError->setStyleSheet(
      "QLabel#viewerPanelError { background: #FDECEA; color: #8A1F11; padding: 4px 6px; }");
  FError->hide();
  layout->addWidget(FError);
  FStack = new QStackedWidget(this);
  FEmpty = new QWidget(FStack);
  FStack->addWidget(FEmpty);
  layout->addWidget(FStack, 1);
}

TZRKViewerPanel::~TZRKViewerPanel() {
  Detach();
}

void TZRKViewerPanel::AttachForms(TZRKConsolePluginManager* manager) {
  // Attaching the same manager twice does nothing; a different manager first takes back the
  // previous forms.
  if (!manager || manager == FManager) return;
  Detach();
  FManager = manager;
  // Registering lets the manager's destructor call Detach on this panel.
  manager->PanelAttached(this);
  for (int i = 0; i < manager->GetPluginsCount(); ++i) {
    QWidget* form = manager->ViewerForm(i);
    if (!form) continue;
    FStack->addWidget(form);  // reparents the form into the panel
    // QPointer lets Detach skip forms that were deleted elsewhere.
    FForms.emplace_back(form);
  }
  FStack->setCurrentWidget(FEmpty);
}

void TZRKViewerPanel::Detach() {
  for (auto& f : FForms)
    if (f) {
      FStack->removeWidget(f);
      f->hide();
      // Unparenting keeps the panel's deletion from deleting the plug-ins' forms along with its
      // children.
      f->setParent(nullptr);
    }
  FForms.clear();
  FManager = nullptr;
  if (FStack) FStack->setCurrentWidget(FEmpty);
}

QWidget* TZRKViewerPanel::CurrentViewer() const {
  QWidget* w = FStack->currentWidget();
  return w == FEmpty ? nullptr : w;
}

QString TZRKViewerPanel::ErrorText() const {
  return FError->isHidden() ? QString() : FError->text();
}

void TZRKViewerPanel::ShowError(const QString& text) {
  FError->setText(text);
  FError->show();
}

void TZRKViewerPanel::UpdateViewer(const TZRKLogMessage* message) {
  // Cleared on each update so an error from the previous message does not linger.
  FError->hide();
  if (!message || !FManager) {
    FStack->setCurrentWidget(FEmpty);
    return;
  }
  const TZRKConsoleSubType* entry = FManager->GetSubType(message->MessageSubType().AsGUID());
  const TZRKConsoleSubType::Viewer* viewer = entry ? entry->GetViewerEntry(0) : nullptr;
  // The form must still exist and be in this panel's stack; otherwise the empty page is shown.
  if (!viewer || !viewer->Form || FStack->indexOf(viewer->Form) < 0) {
    FStack->setCurrentWidget(FEmpty);
    return;
  }
  FStack->setCurrentWidget(viewer->Form);
  try {
    // A status other than S_OK and a thrown exception both end in the panel's error bar, not in a
    // dialog.
    const ZRKResult r = viewer->PluginForm->SetFormData(const_cast<TZRKLogMessage*>(message));
    // Built-in viewers say why inside themselves; others get the panel's bar.
    if (r != S_OK && !viewer->Form->property("ostroShowsOwnErrors").toBool())
      ShowError(tr("The viewer could not show this message (error 0x%1).")
                    .arg(static_cast<uint32_t>(r), 8, 16, QLatin1Char('0')));
  } catch (const std::exception& e) {
    ShowError(tr("The viewer failed: %1").arg(QString::fromUtf8(e.what())));
  } catch (...) {
    ShowError(tr("The viewer failed."));
  }
}
