// The registry of docking styles (one instance, DockStyles()), the defined
// element sets and elements, the id counter of states and layers, and the
// bitmap cache of rendered states.
//
// The registry starts on first use: it defines TZRKDockElems and registers
// the six built-in styles, none of which is loaded until first asked for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dockstyles/core/BitmapCache.h"
#include "dockstyles/core/DockStyle.h"
#include "dockstyles/core/ElemSet.h"
#include "dockstyles/core/StyleSource.h"

struct TZRKRegisteredSource {
  std::u16string Name;
  bool IsDefault = false;
  std::unique_ptr<TZRKStyleSource> Source;
};

class TZRKDockStyles {
 public:
  TZRKDockStyles();
  ~TZRKDockStyles();
  TZRKDockStyles(const TZRKDockStyles&) = delete;
  TZRKDockStyles& operator=(const TZRKDockStyles&) = delete;

  // A lazy style named name on the resources resName + "_XML" and "_BMP".
  // A second default throws "Duplicate default style.".
  void Register(std::u16string name, const std::string& resName, bool isDefault);
  // Once per set class: appends the set's elements to the defined ones.
  // Throws "Duplicate element name %s." when another class has the name.
  void DefineElements(const TZRKElemSetClass& setClass);
  bool IsDefined(const TZRKElemSetClass& setClass) const;
  const std::vector<const TZRKElemClass*>& DefinedElems() const { return FDefinedElems; }

  TZRKDockStyle* Add(std::u16string name);
  // Loaded from source; freed again when loading fails.
  TZRKDockStyle* Add(std::u16string name, TZRKStyleSource& source);
  TZRKDockStyle* AddLazy(std::u16string name, TZRKStyleSource* source, bool ownSource);
  // Frees a style (its bound sets go to the default style).
  void Delete(TZRKDockStyle* style);

  // The first style of that name, compared without regard to case; a lazy
  // one is loaded first.
  bool TryGetByName(std::u16string_view name, TZRKDockStyle*& style);
  // Throws Style "%s" is not found.
  TZRKDockStyle& GetByName(std::u16string_view name);
  TZRKDockStyle* Style(int index) const { return FStyles.at(index).get(); }
  int Count() const { return static_cast<int>(FStyles.size()); }
  // Throws "Default style is not registred.".
  TZRKDockStyle& DefaultStyle();
  // Throws "No default style has been registered.".
  const TZRKRegisteredSource& DefaultRegSource() const;
  const TZRKRegisteredSource& RegSources(int index) const { return *FRegSources.at(index); }
  int RegSourceCount() const { return static_cast<int>(FRegSources.size()); }

  // Changed on every style that is loaded.
  void Changed();
  // Asks the style services for their theme; when it differs from the one
  // seen last, every style (lazy ones too) is changed.
  void CheckStyleChange();

  // Ids of states and layers: 1, 2, ... (wrapping long before overflow).
  int NextId() { return static_cast<int>(++FNextId & 0x7FFFFFFF); }
  TBitmapCache& Cache() { return FCache; }

 private:
  friend class TZRKDockStyle;
  void Adopt(std::unique_ptr<TZRKDockStyle> style);

  std::vector<std::unique_ptr<TZRKDockStyle>> FStyles;
  std::vector<std::unique_ptr<TZRKRegisteredSource>> FRegSources;
  TZRKDockStyle* FDefault = nullptr;
  std::vector<const TZRKElemSetClass*> FDefinedSets;
  std::vector<const TZRKElemClass*> FDefinedElems;
  uint32_t FNextId = 0;
  TBitmapCache FCache;
  std::u16string FThemeKey;
};

// The one registry, started on first use.
TZRKDockStyles& DockStyles();

namespace ostro::dockstyles {

struct TZRKBuiltinStyle {
  const char16_t* Name;
  const char* ResName;
  bool IsDefault;
};
// "VS2005", "VS2010", "VS2012" (the default), "VS2012Dark", "VS2012Blue",
// "VCLStyle", with their resource bases.
std::span<const TZRKBuiltinStyle> BuiltinStyles();

}  // namespace ostro::dockstyles
