// What an edit of a style touched: the whole style (a load, a new bitmap, a
// new palette or theme), or some elements, element states and layers. The
// style drops the drawing data and cached pictures of what was touched only,
// so the first repaint after a small edit redraws the edited states alone.
#pragma once

#include <vector>

class TZRKStyleElem;
class TZRKElemState;
class TZRKStateLayer;

class TZRKStyleChange {
 public:
  // The whole style.
  TZRKStyleChange() = default;
  static TZRKStyleChange Whole() { return {}; }
  static TZRKStyleChange Of(const TZRKStyleElem& elem) { return TZRKStyleChange().Add(elem); }
  static TZRKStyleChange Of(const TZRKElemState& state) { return TZRKStyleChange().Add(state); }
  static TZRKStyleChange Of(const TZRKStateLayer& layer) { return TZRKStyleChange().Add(layer); }

  // Each addition narrows a whole-style change to what was added so far.
  // An element stands for every state it publishes (and its metrics, colours
  // and margins); a layer for the state that draws it.
  TZRKStyleChange& Add(const TZRKStyleElem& elem);
  TZRKStyleChange& Add(const TZRKElemState& state);
  TZRKStyleChange& Add(const TZRKStateLayer& layer);

  bool IsWhole() const { return FWhole; }
  const std::vector<const TZRKStyleElem*>& Elems() const { return FElems; }
  const std::vector<const TZRKElemState*>& States() const { return FStates; }
  // Whether the change may have altered how the state draws.
  bool Touches(const TZRKElemState& state) const;
  // Whether the change may have altered the element: a change of the whole
  // style, of the element itself, or of one of its states.
  bool Touches(const TZRKStyleElem& elem) const;

 private:
  bool FWhole = true;
  std::vector<const TZRKStyleElem*> FElems;
  std::vector<const TZRKElemState*> FStates;
  // The element of each state, taken when it was added: a change is only
  // compared against, never followed into objects that may be gone.
  std::vector<const TZRKStyleElem*> FStateElems;
};
