#include "dockstyles/core/StyleObject.h"

#include "dockstyles/core/ValueParser.h"

namespace {
constexpr const char* kDpiNames[] = {"dv100", "dv125", "dv150", "dv175", "dv200"};
constexpr const char* kBoolNames[] = {"False", "True"};
}  // namespace

const TZRKEnumInfo DpiValueEnum{"TZRKDpiValue", kDpiNames};
const TZRKEnumInfo BooleanEnum{"Boolean", kBoolNames};

const std::vector<const TZRKPropInfo*>& TZRKClassInfo::Props() const {
  std::call_once(FOnce, [this] {
    if (FParent) FAll = FParent->Props();
    for (const TZRKPropInfo& p : FOwn) FAll.push_back(&p);
  });
  return FAll;
}

const TZRKPropInfo* TZRKClassInfo::FindProp(std::u16string_view name) const {
  for (const TZRKPropInfo* p : Props()) {
    if (SameTextAscii(name, p->Name)) return p;
  }
  return nullptr;
}

bool TZRKClassInfo::InheritsFrom(const TZRKClassInfo& other) const {
  for (const TZRKClassInfo* c = this; c; c = c->FParent) {
    if (c == &other) return true;
  }
  return false;
}
