/*
 * Implements an action and an enumerator over its parameters on counted interfaces; each interface
 * pointer handed out carries a reference for the caller. PerformAction runs the OnPerformAction
 * handler into one result parameter per action and returns that same object each time. Names are
 * stored upper-cased, and GetParameterByName matches them through SameText.
 */
#include "plugins/core/Action.h"

using ostro::plugins::SameText;

ZRKResult TZRKParametersEnum::QueryInterface(const ostro::Guid& iid, void** object) {
  if (!object) return E_POINTER;
  // Only the base and enumerator identities match; a match returns a counted pointer, and anything
  // else nulls the output.
  if (iid == IID_IZRKUnknown || iid == IID_IZRKParametersEnum) {
    *object = static_cast<IZRKParametersEnum*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ZRKResult TZRKParametersEnum::Reset() {
  FPosition = 0;
  return S_OK;
}

ZRKResult TZRKParametersEnum::Skip(int32_t count) {
  // The position moves even when it lands out of range; with two parameters at position 1, Skip(1)
  // gives 2 and E_INVALIDARG.
  FPosition += count;
  return (FPosition >= 0 && FPosition < static_cast<int64_t>(FParams.size())) ? S_OK : E_INVALIDARG;
}

ZRKResult TZRKParametersEnum::Next(IZRKParameter** parameter, bool* fetched) {
  if (!parameter) return E_POINTER;
  *parameter = nullptr;
  // Past the end, or before the start, the output stays null, fetched is false, and the result is
  // E_FAIL.
  if (FPosition >= 0 && FPosition < static_cast<int64_t>(FParams.size())) {
    IZRKParameter* p = FParams[static_cast<size_t>(FPosition++)].Get();
    p->AddRef();
    *parameter = p;
    if (fetched) *fetched = true;
    return S_OK;
  }
  if (fetched) *fetched = false;
  return E_FAIL;
}

ZRKResult TZRKParametersEnum::Clone(IZRKParametersEnum** clone) {
  if (!clone) return E_POINTER;
  // An allocation failure becomes E_UNEXPECTED with a null output instead of an exception crossing
  // the interface.
  try {
    TZRKRef<IZRKParametersEnum> e(new TZRKParametersEnum(FParams));
    *clone = e.Detach();
    return S_OK;
  } catch (...) {
    *clone = nullptr;
    return E_UNEXPECTED;
  }
}

TZRKAction::TZRKAction(std::u16string_view name)
    : FName(ostro::plugins::UpperCase(name)), FResult(new TZRKParameter()) {}

ZRKResult TZRKAction::QueryInterface(const ostro::Guid& iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IZRKUnknown) {
    *object = static_cast<IZRKAction*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// No handler, or a throwing one, gives null; otherwise the shared FResult comes back with an extra
// reference, and the next call overwrites it.
IZRKParameter* TZRKAction::PerformAction() {
  if (!OnPerformAction) return nullptr;
  try {
    OnPerformAction(this, FResult.Get());
  } catch (...) {
    return nullptr;
  }
  FResult->AddRef();
  return FResult.Get();
}

ZRKResult TZRKAction::GetParametersEnum(IZRKParametersEnum** paramEnum) {
  if (!paramEnum) return E_POINTER;
  try {
    TZRKRef<IZRKParametersEnum> e(new TZRKParametersEnum(FParams));
    *paramEnum = e.Detach();
    return S_OK;
  } catch (...) {
    *paramEnum = nullptr;
    return E_UNEXPECTED;
  }
}

ZRKBStr TZRKAction::GetName() {
  try {
    // Allocation failure gives null rather than throwing out of the interface.
    return ZRKAllocString(FName);
  } catch (...) {
    return nullptr;
  }
}

IZRKParameter* TZRKAction::GetParameter(int32_t index) {
  // Valid indices run from 0 to ParamCount()-1; the pointer returned carries a reference the
  // caller must release.
  if (index < 0 || index >= ParamCount()) return nullptr;  // "Index wrong"
  IZRKParameter* p = FParams[static_cast<size_t>(index)].Get();
  p->AddRef();
  return p;
}

IZRKParameter* TZRKAction::GetParameterByName(const char16_t* name) {
  const std::u16string_view n = ZRKStringView(name);
  // The first parameter whose name matches wins; no match gives null.
  for (auto& p : FParams)
    if (SameText(p->Name(), n)) {
      p->AddRef();
      return p.Get();
    }
  return nullptr;
}

TZRKParameter* TZRKAction::AddParameter(std::u16string_view name) {
  TZRKRef<TZRKParameter> p(new TZRKParameter(name));
  // FParams keeps the reference, so the returned raw pointer lives as long as the action holds it.
  FParams.push_back(p);
  return p.Get();
}
