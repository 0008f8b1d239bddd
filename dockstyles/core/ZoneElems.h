// Zones: rows and columns of zones with splitters between them, the zone of
// one panel, and the empty site.
#pragma once

#include "dockstyles/core/StyleElem.h"

class TZRKSeqZoneBase : public TZRKStyleElem {
  ZRK_ELEM_BASE(TZRKSeqZoneBase, TZRKStyleElem)
  enum : int { pBackground, pContent, pSplitter, pCount };
  ZRK_STATE(Background, pBackground)
  ZRK_MARGINS(Content, pContent)
  ZRK_STATE(Splitter, pSplitter)
  // SplitterWidth of a row, SplitterHeight of a column.
  int32_t GetSplitterSize(int dpi) const { return IntAt(pCount)->Value(dpi); }
};

// Zones side by side: vertical splitters SplitterWidth wide.
class TZRKHorzZoneElem : public TZRKSeqZoneBase {
  ZRK_ELEM_LEAF(TZRKHorzZoneElem, TZRKSeqZoneBase)
  enum : int { pSplitterWidth = TZRKSeqZoneBase::pCount, pCount };
  ZRK_INT(SplitterWidth, pSplitterWidth)
};

// Zones stacked: horizontal splitters SplitterHeight high.
class TZRKVertZoneElem : public TZRKSeqZoneBase {
  ZRK_ELEM_LEAF(TZRKVertZoneElem, TZRKSeqZoneBase)
  enum : int { pSplitterHeight = TZRKSeqZoneBase::pCount, pCount };
  ZRK_INT(SplitterHeight, pSplitterHeight)
};

class TZRKPanelZoneElem : public TZRKStyleElem {
  ZRK_ELEM_LEAF(TZRKPanelZoneElem, TZRKStyleElem)
  enum : int { pBackground, pContent, pCount };
  ZRK_STATE(Background, pBackground)
  ZRK_MARGINS(Content, pContent)
};

class TZRKEmptyZoneElem : public TZRKStyleElem {
  ZRK_ELEM_LEAF(TZRKEmptyZoneElem, TZRKStyleElem)
  enum : int { pBackground, pCount };
  ZRK_STATE(Background, pBackground)
};
