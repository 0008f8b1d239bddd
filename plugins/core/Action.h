// A named operation of a plug-in with its parameters and its result, and the
// enumerator over its parameters.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plugins/core/Parameter.h"
#include "plugins/core/ZRKRef.h"

class TZRKAction;

// The handler of an action: fills result (the action's result parameter,
// which keeps its last value between calls) from the action's parameters.
// It may throw; the action answers no result then.
using TZRKPerformActionEvent = std::function<void(TZRKAction* action, IZRKParameter* result)>;

class TZRKParametersEnum final : public TZRKInterfaced, public IZRKParametersEnum {
 public:
  explicit TZRKParametersEnum(std::vector<TZRKRef<TZRKParameter>> params)
      : FParams(std::move(params)) {}

  ZRKResult QueryInterface(const ostro::Guid& iid, void** object) override;
  ZRK_IMPLEMENT_REFCOUNT

  ZRKResult Reset() override;
  ZRKResult Skip(int32_t count) override;
  ZRKResult Next(IZRKParameter** parameter, bool* fetched) override;
  ZRKResult Clone(IZRKParametersEnum** clone) override;
  int32_t Count() override { return static_cast<int32_t>(FParams.size()); }

 private:
  std::vector<TZRKRef<TZRKParameter>> FParams;
  int64_t FPosition = 0;
};

class TZRKAction final : public TZRKInterfaced, public IZRKAction {
 public:
  explicit TZRKAction(std::u16string_view name);

  ZRKResult QueryInterface(const ostro::Guid& iid, void** object) override;
  ZRK_IMPLEMENT_REFCOUNT

  IZRKParameter* PerformAction() override;
  ZRKResult GetParametersEnum(IZRKParametersEnum** paramEnum) override;
  ZRKResult IsParametersCorrect() override { return S_OK; }
  ZRKBStr GetName() override;
  IZRKParameter* GetParameter(int32_t index) override;
  IZRKParameter* GetParameterByName(const char16_t* name) override;

  // Builder side (not in the interface).
  TZRKParameter* AddParameter(std::u16string_view name);
  int32_t ParamCount() const { return static_cast<int32_t>(FParams.size()); }
  const std::u16string& Name() const { return FName; }  // upper-cased
  TZRKPerformActionEvent OnPerformAction;

 private:
  std::u16string FName;
  std::vector<TZRKRef<TZRKParameter>> FParams;
  TZRKRef<TZRKParameter> FResult;
};
