/*
 * A base widget with an error label above a content layout that subclasses fill. SetFormData hides
 * any earlier error and calls the subclass's ShowMessage. An exception, or an error left showing,
 * turns into E_FAIL, with its text in the label.
 */
#include "plugins/viewers/ViewerForm.h"

TZRKViewerForm::TZRKViewerForm(QWidget* parent) : QWidget(parent) {
  // The viewer panel leaves the telling of errors to forms with this.
  setProperty("ostroShowsOwnErrors", true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  FError = new QLabel(this);
  FError->setObjectName("viewerError");
  FError->setWordWrap(true);
  FError->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FError->setStyleSheet(
      "QLabel#viewerError { background: #FDECEA; color: #8A1F11; border-bottom: 1px solid #E0A39A;"
      " padding: 4px 6px; }");
  FError->hide();
  outer->addWidget(FError);
  FContent = new QVBoxLayout();
  FContent->setContentsMargins(0, 0, 0, 0);
  FContent->setSpacing(0);
  outer->addLayout(FContent, 1);
}

ZRKResult TZRKViewerForm::QueryInterface(const ostro::Guid& iid, void** object) {
  if (!object) return E_POINTER;
  // Only these two interface ids are answered; for any other id the output pointer is set to null.
  if (iid == IID_IZRKUnknown || iid == IID_IZRKFormWithData) {
    *object = static_cast<IZRKFormWithData*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ZRKResult TZRKViewerForm::SetFormData(void* data) {
  // Null data counts as success and leaves the form showing what it already had.
  if (!data) return S_OK;
  try {
    HideError();
    ShowMessage(*static_cast<const TZRKLogMessage*>(data));
    // A subclass that called ShowError without throwing still gets E_FAIL, even though its content
    // is shown.
    return FError->isHidden() ? S_OK : E_FAIL;
  } catch (const std::bad_alloc&) {
    ShowError(tr("The data is too large to show."));
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowError(tr("The data cannot be shown."));
  }
  return E_FAIL;
}

void TZRKViewerForm::ShowError(const QString& text) {
  FError->setText(text);
  FError->show();
}

void TZRKViewerForm::HideError() {
  // The text is cleared as well as hidden, so ErrorText returns nothing from an earlier message.
  FError->clear();
  FError->hide();
}

QString TZRKViewerForm::ErrorText() const {
  return FError->isHidden() ? QString() : FError->text();
}
