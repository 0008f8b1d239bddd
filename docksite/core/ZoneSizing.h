// How a zone tree is laid out in a rectangle, how splitters move, and the
// consistency check tests run after every change. Qt-free.
//
// Layout rule: a horizontal or vertical zone splits its extent, less one
// splitter between neighbours, among its shown children. When one child holds
// the site's space zone, every other child keeps its pixel size and that child
// takes what is left (so resizing the window grows the document area only);
// otherwise the children are sized by their shares. Either way every shown
// child's Size is the pixels it got and the shares add up to 1.
#pragma once

#include <string>
#include <vector>

#include "docksite/core/DockZone.h"

struct TZRKSplitterPart {
  TZRKDockZone* Zone = nullptr;  // the horizontal or vertical zone
  int Index = 0;                 // child index of the zone before the splitter
  TZRKRect Rect;
};

class TZRKZoneSizing {
 public:
  virtual ~TZRKZoneSizing() = default;

  int SplitterWidth = 4;
  int MinSize = 24;

  // Whether a panel takes room (visible and not taken out).
  virtual bool PanelShown(const TZRKDockPanel* panel) const { return panel != nullptr; }
  // The part of a tabs zone's rectangle its pages fill (the rest is chrome).
  virtual TZRKRect TabsContent(const TZRKDockZone* tabs, const TZRKRect& r) const { return r; }

  // A zone takes room when it is not auto-hidden and holds a shown panel.
  bool Shown(const TZRKDockZone* zone) const;

  // The page a tabs zone shows: its selected page when that takes room, else
  // its first page that does (the selection itself is left alone: a group may
  // have no selected page until the user picks one).
  TZRKDockZone* DisplayedPage(const TZRKDockZone* tabs) const;

  // Lays out the zone and its subtree in r; zones that take no room get empty
  // bounds. Collects the splitters of the laid-out sequence zones.
  void Layout(TZRKDockZone* zone, const TZRKRect& r);
  const std::vector<TZRKSplitterPart>& Splitters() const { return FSplitters; }
  void ClearSplitters() { FSplitters.clear(); }

  // Moves the splitter after child `index` of a sequence zone by delta pixels,
  // keeping both neighbours at least MinSize; the shares follow the sizes.
  // Returns the distance actually moved. The caller lays out again.
  int MoveSplitter(TZRKDockZone* seq, int index, int delta);

  // Sets the shown children's shares from their sizes (children without a size
  // get an equal part first).
  void SharesFromSizes(TZRKDockZone* seq) const;

 private:
  void LayoutSequence(TZRKDockZone* zone, const TZRKRect& r);
  std::vector<TZRKSplitterPart> FSplitters;
};

// Checks the links and numbers of a zone tree: parent links, panels only in
// panel zones and each at most once, active tabs in range, at most one space
// zone, and (with laidOut) the shown children of every sequence zone filling
// it with shares that add up to 1. Returns an empty string when sound, else a
// description of the first fault.
std::string CheckZoneTree(const TZRKDockZone* root, const TZRKZoneSizing* laidOutWith = nullptr);

// The space zone of a tree, or null.
TZRKDockZone* FindSpaceZone(TZRKDockZone* root);
