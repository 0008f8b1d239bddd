/*
 * Keeps the registry of docking styles: the owned styles, the registered resource sources behind
 * the built-in ones, the defined element set classes with their element classes, and the current
 * default. DockStyles() builds it on first call, defining TZRKDockElems before it registers the
 * built-ins. Registered styles are added lazily and loaded only when looked up by name or taken as
 * the default. Deleting a style moves its bound sets to the default, and a changed theme from the
 * style services marks every style changed.
 */
#include "dockstyles/core/DockStyles.h"

#include <algorithm>

#include "dockstyles/core/DockElems.h"
#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/StyleServices.h"
#include "dockstyles/core/ValueParser.h"
#include "foundation/Utf.h"

using namespace ostro::dockstyles;
using ostro::U16;
using ostro::U8;

namespace ostro::dockstyles {
namespace {
// Exactly one entry has IsDefault set, because Register throws on a second default; a second true
// entry would make the first DockStyles() call throw.
const TZRKBuiltinStyle kBuiltins[] = {
    {u"VS2005", "ZRK_VS2005_DOCKSTYLE", false},
    {u"VS2010", "ZRK_VS2010_DOCKSTYLE", false},
    {u"VS2012", "ZRK_VS2012_DOCKSTYLE", true},
    {u"VS2012Dark", "ZRK_VS2012DARK_DOCKSTYLE", false},
    {u"VS2012Blue", "ZRK_VS2012BLUE_DOCKSTYLE", false},
    {u"VCLStyle", "ZRK_VCLSTYLE_DOCKSTYLE", false},
};
}  // namespace

std::span<const TZRKBuiltinStyle> BuiltinStyles() {
  return kBuiltins;
}
}  // namespace ostro::dockstyles

TZRKDockStyles& DockStyles() {
  static TZRKDockStyles styles;
  // The initializer of this static local runs once, after styles is constructed. It defines the
  // element classes before any built-in style is registered.
  static const bool started = [] {
    styles.DefineElements(TZRKDockElems::Class);
    for (const TZRKBuiltinStyle& b : BuiltinStyles())
      styles.Register(b.Name, b.ResName, b.IsDefault);
    return true;
  }();
  (void)started;
  return styles;
}

TZRKDockStyles::TZRKDockStyles() = default;

TZRKDockStyles::~TZRKDockStyles() {
  // Styles first (their sets are told), then the sources they loaded from.
  FDefault = nullptr;
  while (!FStyles.empty()) FStyles.pop_back();
  FRegSources.clear();
}

void TZRKDockStyles::Adopt(std::unique_ptr<TZRKDockStyle> style) {
  FStyles.push_back(std::move(style));
}

// The duplicate-default check runs before anything is added, so a rejected call leaves the
// registry unchanged. The source is owned by the registration record and handed to the lazy style
// with ownSource false, so the record must outlive the style; the destructor frees styles before
// FRegSources.
void TZRKDockStyles::Register(std::u16string name, const std::string& resName, bool isDefault) {
  if (isDefault) {
    for (const auto& r : FRegSources) {
      if (r->IsDefault) throw EZRKDockStyles(DuplicateDefaultText);
    }
  }
  auto reg = std::make_unique<TZRKRegisteredSource>();
  reg->Name = name;
  reg->IsDefault = isDefault;
  reg->Source = std::make_unique<TZRKResourceSource>(resName);
  TZRKStyleSource* source = reg->Source.get();
  FRegSources.push_back(std::move(reg));
  TZRKDockStyle* style = AddLazy(std::move(name), source, false);
  if (isDefault) FDefault = style;
}

// A set class seen before returns at once. Each element class of the set, inherited ones included,
// is compared by name (ASCII case ignored) with those already defined and those gathered in this
// call. The same class under the same name is skipped; a different class throws before anything is
// committed, so a failed call defines nothing. For example, an element class listed by both a
// parent set and its child is added once.
void TZRKDockStyles::DefineElements(const TZRKElemSetClass& setClass) {
  if (std::find(FDefinedSets.begin(), FDefinedSets.end(), &setClass) != FDefinedSets.end()) return;
  std::vector<const TZRKElemClass*> added;
  for (const TZRKElemRef& ref : setClass.Props()) {
    const std::string name = ref.Class->GetName();
    bool skip = false;
    for (const TZRKElemClass* known : FDefinedElems) {
      if (!SameTextAscii(U16(known->GetName()), name)) continue;
      if (known != ref.Class) throw EZRKDockStyles(DuplicateElementText(name));
      skip = true;
    }
    for (const TZRKElemClass* known : added) {
      if (!SameTextAscii(U16(known->GetName()), name)) continue;
      if (known != ref.Class) throw EZRKDockStyles(DuplicateElementText(name));
      skip = true;
    }
    if (!skip) added.push_back(ref.Class);
  }
  FDefinedElems.insert(FDefinedElems.end(), added.begin(), added.end());
  FDefinedSets.push_back(&setClass);
}

// A set class counts as defined when it or any ancestor was passed to DefineElements, so defining
// a base set covers every set derived from it.
bool TZRKDockStyles::IsDefined(const TZRKElemSetClass& setClass) const {
  for (const TZRKElemSetClass* defined : FDefinedSets) {
    if (setClass.InheritsFrom(*defined)) return true;
  }
  return false;
}

TZRKDockStyle* TZRKDockStyles::Add(std::u16string name) {
  return TZRKDockStyle::Create(*this, std::move(name));
}

// When Load throws, the half-built style is deleted and the error rethrown, so a failed add leaves
// no entry behind.
TZRKDockStyle* TZRKDockStyles::Add(std::u16string name, TZRKStyleSource& source) {
  TZRKDockStyle* style = Add(std::move(name));
  try {
    style->Load(source);
  } catch (...) {
    Delete(style);
    throw;
  }
  return style;
}

TZRKDockStyle* TZRKDockStyles::AddLazy(std::u16string name, TZRKStyleSource* source,
                                       bool ownSource) {
  return TZRKDockStyle::CreateLazy(*this, std::move(name), source, ownSource);
}

// A pointer the registry does not own is ignored. The bound sets are copied before the style is
// freed. When the deleted style was the default, FDefault has already been cleared, so no
// rebinding happens.
void TZRKDockStyles::Delete(TZRKDockStyle* style) {
  auto it =
      std::find_if(FStyles.begin(), FStyles.end(), [&](const auto& s) { return s.get() == style; });
  if (it == FStyles.end()) return;
  if (FDefault == style) FDefault = nullptr;
  // Sets bound to the style go over to the default style where there is one.
  const std::vector<TZRKElemSet*> sets = style->BoundSets();
  std::unique_ptr<TZRKDockStyle> owned = std::move(*it);
  FStyles.erase(it);
  owned.reset();
  if (FDefault) {
    for (TZRKElemSet* set : sets) {
      try {
        set->SetStyle(FDefault);
      } catch (const std::exception&) {
        // The set stays unbound; it paints nothing until bound again.
      }
    }
  }
}

// Searches in insertion order and takes the first match, so a duplicate name hides later styles.
// If EnsureLoaded throws, the out parameter is left unassigned.
bool TZRKDockStyles::TryGetByName(std::u16string_view name, TZRKDockStyle*& style) {
  for (const auto& s : FStyles) {
    if (SameTextAscii(s->Name(), name)) {
      s->EnsureLoaded();
      style = s.get();
      return true;
    }
  }
  style = nullptr;
  return false;
}

TZRKDockStyle& TZRKDockStyles::GetByName(std::u16string_view name) {
  TZRKDockStyle* style;
  if (!TryGetByName(name, style)) throw EZRKDockStyles(StyleNotFoundText(U8(name)));
  return *style;
}

TZRKDockStyle& TZRKDockStyles::DefaultStyle() {
  if (!FDefault) throw EZRKDockStyles(DefaultNotRegisteredText);
  FDefault->EnsureLoaded();
  return *FDefault;
}

const TZRKRegisteredSource& TZRKDockStyles::DefaultRegSource() const {
  for (const auto& r : FRegSources) {
    if (r->IsDefault) return *r;
  }
  throw EZRKDockStyles(NoDefaultRegisteredText);
}

void TZRKDockStyles::Changed() {
  for (const auto& s : FStyles) {
    if (!s->IsLazy()) s->Changed();
  }
}

void TZRKDockStyles::CheckStyleChange() {
  const std::u16string key = StyleServices().ThemeKey();
  if (key == FThemeKey) return;
  FThemeKey = key;
  for (const auto& s : FStyles) s->Changed();
}
