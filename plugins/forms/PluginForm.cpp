/*
 * Adapts a Qt widget to the plug-in form interfaces. FForm is a QPointer that becomes null if the
 * widget is deleted elsewhere, so each call checks it before forwarding to Qt. QueryInterface
 * returns this object for the form interfaces, and the widget's own IZRKFormWithData only while
 * the widget exists. Calls that run widget code catch exceptions and turn them into error codes or
 * zero.
 */
#include "plugins/forms/PluginForm.h"

#include <QDialog>
#include <QEventLoop>
#include <QLayout>
#include <QTimer>

TZRKPluginForm::TZRKPluginForm(std::u16string_view name, QWidget* form, IZRKFormWithData* withData,
                               bool native)
    : FName(name), FForm(form), FWithData(withData), FNative(native) {}

TZRKPluginForm::~TZRKPluginForm() {
  // A widget that is already gone leaves FForm null, so it is not deleted twice.
  if (QWidget* w = FForm.data()) {
    if (w->isVisible()) w->hide();
    delete w;
  }
}

ZRKResult TZRKPluginForm::QueryInterface(const ostro::Guid& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IZRKUnknown || iid == IID_IZRKPluginForm) {
    *object = static_cast<IZRKPluginForm*>(this);
  } else if (iid == IID_IZRKNativeForm && FNative) {
    *object = static_cast<IZRKNativeForm*>(this);
  } else if (iid == IID_IZRKFormWithData && FWithData && FForm) {
    // The data interface is the widget itself, so it is that object that gets the reference, and
    // the early return keeps this object's count unchanged.
    FWithData->AddRef();
    *object = FWithData;
    return S_OK;
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ZRKResult TZRKPluginForm::Show() {
  if (!FForm) return E_UNEXPECTED;
  FForm->show();
  return S_OK;
}

ZRKResult TZRKPluginForm::Hide() {
  if (!FForm) return E_UNEXPECTED;
  FForm->hide();
  return S_OK;
}

ZRKResult TZRKPluginForm::ShowAsMDIChild(void*) {
  // There is no multiple-document main window here: the form shows as a
  // window of its own.
  if (!FForm) return E_UNEXPECTED;
  FForm->setWindowFlag(Qt::Window, true);
  FForm->show();
  return S_OK;
}

// A QDialog runs its own exec and returns its result; any other widget becomes application-modal
// and a nested event loop checks every 50 ms until the widget is hidden or deleted, then returns
// 0.
int32_t TZRKPluginForm::ShowModal() {
  if (!FForm) return 0;
  try {
    if (auto* dialog = qobject_cast<QDialog*>(FForm.data())) return dialog->exec();
    FForm->setWindowModality(Qt::ApplicationModal);
    FForm->show();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (!FForm || !FForm->isVisible()) loop.quit();
    });
    poll.start(50);
    loop.exec();
    return 0;
  } catch (...) {
    return 0;
  }
}

ZRKResult TZRKPluginForm::ShowParented(void* parentWindow) {
  if (!FForm) return E_UNEXPECTED;  // "Nil form"
  try {
    auto* parent = static_cast<QWidget*>(parentWindow);
    FForm->setParent(parent);
    // With no parent the widget becomes a top-level window; with a parent it is embedded.
    FForm->setWindowFlag(Qt::Window, parent == nullptr);
    // The index check keeps repeated calls from adding the widget to the parent's layout twice.
    if (parent && parent->layout() && parent->layout()->indexOf(FForm.data()) < 0)
      parent->layout()->addWidget(FForm.data());
    FForm->show();
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

ZRKResult TZRKPluginForm::SetFormData(void* data) {
  // A form without the data interface accepts the data silently and reports success.
  if (!FWithData || !FForm) return S_OK;
  try {
    return FWithData->SetFormData(data);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

ZRKBStr TZRKPluginForm::GetTitle() {
  if (!FForm) return nullptr;
  const QString t = FForm->windowTitle();
  // Copies the title's UTF-16 units into a newly allocated string of the interface's string type.
  return ZRKAllocString(
      std::u16string_view(reinterpret_cast<const char16_t*>(t.utf16()), t.size()));
}

void TZRKPluginForm::SetTitle(const char16_t* title) {
  if (!FForm) return;
  const std::u16string_view t = ZRKStringView(title);
  FForm->setWindowTitle(
      QString(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size())));
}

bool TZRKPluginForm::GetVisible() {
  return FForm && FForm->isVisible();
}

void TZRKPluginForm::SetVisible(bool visible) {
  if (FForm) FForm->setVisible(visible);
}

ZRKBStr TZRKPluginForm::GetFormName() {
  try {
    return ZRKAllocString(FName);
  } catch (...) {
    return nullptr;
  }
}
