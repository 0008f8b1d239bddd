// Element sets: what a docking framework binds to a style. A set publishes
// references to elements of the bound style; binding fills them, and every
// change of the style is passed on through OnChange.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "dockstyles/core/StyleElem.h"

class TZRKDockStyle;

// One published element property of a set.
struct TZRKElemRef {
  const char* Name;
  const TZRKElemClass* Class;
};

struct TZRKElemSetClass {
  const char* ClassName;
  const TZRKElemSetClass* Parent;
  std::span<const TZRKElemRef> Own;
  // Base class properties first.
  std::vector<TZRKElemRef> Props() const;
  bool InheritsFrom(const TZRKElemSetClass& other) const;
};

using TZRKElemSetChanges = uint8_t;
inline constexpr TZRKElemSetChanges escProps = 1, escBitmap = 2, escReloaded = 4;
inline constexpr TZRKElemSetChanges escAll = escProps | escBitmap | escReloaded;

class TZRKElemSet {
 public:
  using TChangedEvent = std::function<void(TZRKElemSet& sender, TZRKElemSetChanges changes)>;

  // Binds the given style, or the registry's default style for none.
  explicit TZRKElemSet(const TZRKElemSetClass& cls, TZRKDockStyle* style = nullptr);
  virtual ~TZRKElemSet();
  TZRKElemSet(const TZRKElemSet&) = delete;
  TZRKElemSet& operator=(const TZRKElemSet&) = delete;

  const TZRKElemSetClass& SetClass() const { return FClass; }
  TZRKDockStyle* Style() const { return FStyle; }
  // None binds the registry's default style. Throws EZRKDockStyles when the
  // set's class was never defined, or when an element fails to read.
  void SetStyle(TZRKDockStyle* style);

  TChangedEvent OnChange;
  virtual void Changed(TZRKElemSetChanges changes);

  // The element behind a published property (none while the bound style is
  // not valid).
  TZRKStyleElem* Elem(int index) const { return FElems[index]; }
  int ElemCount() const { return static_cast<int>(FElems.size()); }

 private:
  friend class TZRKDockStyle;
  // Fills the element properties from the bound style and fires Changed.
  void Rebind();
  // The bound style goes away.
  void Unbind();

  const TZRKElemSetClass& FClass;
  TZRKDockStyle* FStyle = nullptr;
  std::vector<TZRKStyleElem*> FElems;
};
