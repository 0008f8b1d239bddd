// A plug-in form over a Qt widget: the form instance is made at once (no
// parent) and lives as long as the plug-in form; destroying the plug-in form
// hides and deletes it.
//
// When the widget class also derives from IZRKFormWithData, SetFormData
// passes data on to it, and QueryInterface(IID_IZRKFormWithData) answers
// that interface, so a host reaches it without a cast across libraries.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <type_traits>

#include "plugins/core/Interfaced.h"

class TZRKPluginForm : public TZRKInterfaced, public IZRKNativeForm {
 public:
  // Makes an instance of TForm (a QWidget) at once.
  template <class TForm>
  static TZRKPluginForm* Create(std::u16string_view name, bool native = true) {
    auto* form = new TForm();
    IZRKFormWithData* withData = nullptr;
    if constexpr (std::is_base_of_v<IZRKFormWithData, TForm>) withData = form;
    return new TZRKPluginForm(name, form, withData, native);
  }
  // Takes over a widget someone made (deleted with the plug-in form).
  TZRKPluginForm(std::u16string_view name, QWidget* form, IZRKFormWithData* withData, bool native);
  ~TZRKPluginForm() override;

  ZRKResult QueryInterface(const ostro::Guid& iid, void** object) override;
  ZRK_IMPLEMENT_REFCOUNT

  ZRKResult Show() override;
  ZRKResult Hide() override;
  ZRKResult ShowAsMDIChild(void* parentForm) override;
  int32_t ShowModal() override;
  ZRKResult ShowParented(void* parentWindow) override;
  ZRKResult SetFormData(void* data) override;
  ZRKBStr GetTitle() override;
  void SetTitle(const char16_t* title) override;
  bool GetVisible() override;
  void SetVisible(bool visible) override;
  ZRKBStr GetFormName() override;
  void* GetTFormInstance() override { return FForm.data(); }

  QWidget* Form() const { return FForm.data(); }

 private:
  std::u16string FName;
  QPointer<QWidget> FForm;
  IZRKFormWithData* FWithData;
  bool FNative;
};

// A native plug-in form (answers IZRKNativeForm), as every viewer's is.
class TZRKNativePluginForm {
 public:
  template <class TForm>
  static TZRKPluginForm* Create(std::u16string_view name) {
    return TZRKPluginForm::Create<TForm>(name, true);
  }
};
