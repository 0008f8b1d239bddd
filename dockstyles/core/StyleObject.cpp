/*
 * Builds each class info's property data lazily and only once. Props and FindProp both go through
 * std::call_once before they read anything, so callers need no set-up order and can call from
 * several threads. The full list is the parent's full list copied, followed by pointers into this
 * class's own table. The name map is filled from that same full list.
 */
#include "dockstyles/core/StyleObject.h"

#include "dockstyles/core/ValueParser.h"

namespace {
constexpr const char* kDpiNames[] = {"dv100", "dv125", "dv150", "dv175", "dv200"};
constexpr const char* kBoolNames[] = {"False", "True"};
}  // namespace

const TZRKEnumInfo DpiValueEnum{"TZRKDpiValue", kDpiNames};
const TZRKEnumInfo BooleanEnum{"Boolean", kBoolNames};

namespace {
char LowerAscii(char16_t c) {
  return static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c);
}
}  // namespace

void TZRKClassInfo::Build() const {
  if (FParent) FAll = FParent->Props();
  for (const TZRKPropInfo& p : FOwn) FAll.push_back(&p);
  FByName = std::make_unique<std::unordered_map<std::string, const TZRKPropInfo*>>();
  for (const TZRKPropInfo* p : FAll) {
    std::string key;
    for (const char* c = p->Name; *c; ++c)
      key.push_back(LowerAscii(static_cast<unsigned char>(*c)));
    // emplace keeps the first entry for a key. If a class repeats a base property's name in any
    // ASCII case, lookups return the base's entry.
    FByName->emplace(std::move(key), p);
  }
}

const std::vector<const TZRKPropInfo*>& TZRKClassInfo::Props() const {
  std::call_once(FOnce, [this] { Build(); });
  return FAll;
}

const TZRKPropInfo* TZRKClassInfo::FindProp(std::u16string_view name) const {
  Props();
  std::string key(name.size(), '\0');
  for (size_t i = 0; i < name.size(); ++i) {
    // Characters above 0x7F give no property at once instead of being narrowed into a byte that
    // might match.
    if (name[i] > 0x7F) return nullptr;
    key[i] = LowerAscii(name[i]);
  }
  auto it = FByName->find(key);
  return it == FByName->end() ? nullptr : it->second;
}

bool TZRKClassInfo::InheritsFrom(const TZRKClassInfo& other) const {
  for (const TZRKClassInfo* c = this; c; c = c->FParent) {
    if (c == &other) return true;
  }
  return false;
}
