/*
 * Implements TZRKParameter's out-of-line members: interface look-up, copying the value block, and
 * handing the name and text across the boundary. Allocation failures become result codes or empty
 * values.
 */
#include "plugins/core/Parameter.h"

TZRKParameter::TZRKParameter(std::u16string_view name) : FName(ostro::plugins::UpperCase(name)) {}

ZRKResult TZRKParameter::QueryInterface(const ostro::Guid& iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IZRKUnknown || iid == IID_IZRKParameter) {
    *object = static_cast<IZRKParameter*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ZRKResult TZRKParameter::GetValue(const void** value) {
  if (!value) return E_POINTER;
  *value = &FValue;
  return S_OK;
}

ZRKResult TZRKParameter::SetValue(const void* value) {
  if (!value) return E_POINTER;
  try {
    // The new text is built before anything changes. A failed allocation therefore keeps the old
    // value, and v->String may point into this parameter's own FText.
    const auto* v = static_cast<const TZRKParameterValue*>(value);
    std::u16string text = v->String ? std::u16string(v->String) : std::u16string();
    std::memcpy(FValue.Bytes, v->Bytes, sizeof(FValue.Bytes));
    FText = std::move(text);
    FValue.String = v->String ? FText.c_str() : nullptr;
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

ZRKBStr TZRKParameter::GetName() {
  try {
    return ZRKAllocString(FName);
  } catch (...) {
    return nullptr;
  }
}

void TZRKParameter::SetAsString(const char16_t* v) {
  try {
    std::u16string text(ZRKStringView(v));
    FValue = {};
    FText = std::move(text);
    // Non-null even for an empty text, so GetAsString then answers an empty string, not null.
    FValue.String = FText.c_str();
  } catch (...) {
    FText.clear();
    FValue = {};
  }
}

ZRKBStr TZRKParameter::GetAsString() {
  try {
    return FValue.String ? ZRKAllocString(FText) : nullptr;
  } catch (...) {
    return nullptr;
  }
}
