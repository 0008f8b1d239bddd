// How the tabs of one strip are arranged along it. Qt-free.
//
// Tabs take their natural width while they all fit. When they do not, tabs
// that may shrink (tool tabs) shrink evenly, the widest first, down to a
// minimum; when even that does not fit, the strip overflows: it shows a run of
// whole tabs that always holds the selected one, scroll buttons to move the
// run, and a list button that offers every tab.
#pragma once

#include <vector>

struct TZRKTabStripInput {
  std::vector<int> Widths;  // each tab's natural width
  int Length = 0;           // the strip's length
  int Selected = -1;        // the tab that must be shown, or -1
  int First = 0;            // the first tab shown the last time (kept while it can be)
  int MinWidth = 0;         // tabs may shrink to this before the strip overflows; 0: never
  int Spacing = 0;          // between neighbouring tabs
  int ButtonWidth = 0;      // one strip button (scroll back, scroll on, list)
  bool AlwaysList = false;  // the list button shows even when every tab fits
};

struct TZRKTabStripLayout {
  struct Tab {
    int Left = 0;
    int Width = 0;  // 0: not shown
  };
  std::vector<Tab> Tabs;  // from the strip's start
  int First = 0;          // the first tab shown
  bool Overflow = false;  // some tab is not shown: the scroll buttons are there
  bool ShowList = false;
  bool CanScrollBack = false, CanScrollOn = false;
  int ButtonsLeft = 0;  // where the strip's buttons start; they run to its end
  int ButtonCount = 0;  // scroll back, scroll on, list (or the list alone)
};

TZRKTabStripLayout ArrangeTabStrip(const TZRKTabStripInput& in);
