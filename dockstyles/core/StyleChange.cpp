/*
 * Records which elements and states an edit touched, and answers whether a given state or element
 * may be affected. A default change stands for the whole style. Any Add turns off the whole flag
 * and appends the item, skipping pointers already present.
 */
#include "dockstyles/core/StyleChange.h"

#include <algorithm>

#include "dockstyles/core/ElemState.h"
#include "dockstyles/core/StateLayer.h"

TZRKStyleChange& TZRKStyleChange::Add(const TZRKStyleElem& elem) {
  FWhole = false;
  // Duplicates are found by pointer identity with a linear search.
  if (std::find(FElems.begin(), FElems.end(), &elem) == FElems.end()) FElems.push_back(&elem);
  return *this;
}

TZRKStyleChange& TZRKStyleChange::Add(const TZRKElemState& state) {
  FWhole = false;
  if (std::find(FStates.begin(), FStates.end(), &state) == FStates.end()) {
    FStates.push_back(&state);
    FStateElems.push_back(&state.Elem());
  }
  return *this;
}

TZRKStyleChange& TZRKStyleChange::Add(const TZRKStateLayer& layer) {
  return Add(layer.State());
}

bool TZRKStyleChange::Touches(const TZRKElemState& state) const {
  if (FWhole) return true;
  if (std::find(FStates.begin(), FStates.end(), &state) != FStates.end()) return true;
  // A state is touched when it was added itself or when its element was.
  return std::find(FElems.begin(), FElems.end(), &state.Elem()) != FElems.end();
}

bool TZRKStyleChange::Touches(const TZRKStyleElem& elem) const {
  if (FWhole) return true;
  if (std::find(FElems.begin(), FElems.end(), &elem) != FElems.end()) return true;
  // An element is touched through itself, or through any added state whose element it was when
  // added.
  return std::find(FStateElems.begin(), FStateElems.end(), &elem) != FStateElems.end();
}
