/*
 * Describes element set classes as parent chains whose published properties are joined base first,
 * and binds set instances to a style. Binding adds the set to the style's FSets list; rebinding to
 * another style and the destructor take it out again. Rebind then looks up one element per
 * property in the style and fires Changed with every flag.
 */
#include "dockstyles/core/ElemSet.h"

#include <algorithm>

#include "dockstyles/core/DockStyle.h"
#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/DockStyles.h"

// Recursive, parents first. For example, 2 parent properties and 3 own ones give 5, with the
// parent's at indices 0 and 1; FElems follows this order.
std::vector<TZRKElemRef> TZRKElemSetClass::Props() const {
  std::vector<TZRKElemRef> all = Parent ? Parent->Props() : std::vector<TZRKElemRef>{};
  all.insert(all.end(), Own.begin(), Own.end());
  return all;
}

bool TZRKElemSetClass::InheritsFrom(const TZRKElemSetClass& other) const {
  for (const TZRKElemSetClass* c = this; c; c = c->Parent) {
    if (c == &other) return true;
  }
  return false;
}

TZRKElemSet::TZRKElemSet(const TZRKElemSetClass& cls, TZRKDockStyle* style) : FClass(cls) {
  FElems.assign(cls.Props().size(), nullptr);
  SetStyle(style);
}

TZRKElemSet::~TZRKElemSet() {
  if (FStyle) std::erase(FStyle->FSets, this);
}

// The defined-class check runs before any change, so an undefined set keeps its old binding.
// Rebind runs even when the style is unchanged, which refreshes the elements.
void TZRKElemSet::SetStyle(TZRKDockStyle* style) {
  TZRKDockStyles& styles = style ? style->Styles() : DockStyles();
  if (!styles.IsDefined(FClass))
    throw EZRKDockStyles(ostro::dockstyles::ElemSetNotDefinedText(FClass.ClassName));
  if (!style) style = &styles.DefaultStyle();
  if (style != FStyle) {
    if (FStyle) std::erase(FStyle->FSets, this);
    FStyle = style;
    FStyle->FSets.push_back(this);
  }
  Rebind();
}

void TZRKElemSet::Rebind() {
  std::fill(FElems.begin(), FElems.end(), nullptr);
  // Elements are looked up only while the style is loading or valid. Otherwise every entry stays
  // null, but Changed still fires.
  if (FStyle && (FStyle->State() & (dssLoading | dssValid))) {
    const std::vector<TZRKElemRef> props = FClass.Props();
    for (size_t i = 0; i < props.size(); ++i) FElems[i] = FStyle->GetElem(*props[i].Class);
  }
  Changed(escAll);
}

void TZRKElemSet::Unbind() {
  FStyle = nullptr;
  std::fill(FElems.begin(), FElems.end(), nullptr);
  Changed(escAll);
}

void TZRKElemSet::Changed(TZRKElemSetChanges changes) {
  if (OnChange) OnChange(*this, changes);
}
