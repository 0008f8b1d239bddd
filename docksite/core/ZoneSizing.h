// How a zone tree is laid out in a rectangle, how splitters move, and the
// consistency check tests run after every change. Qt-free.
//
// Shares: the shares of all children of a horizontal or vertical zone add up
// to 1, hidden children (closed panels, auto-hidden groups) included. A child
// that is hidden keeps its share, and the shown children divide the extent in
// proportion to theirs; so closing and showing a panel, or pinning and
// unpinning a group, gives every part back exactly the pixels it had.
//
// Layout rule: a horizontal or vertical zone splits its extent, less one
// splitter between neighbours, among its shown children. When one child holds
// the site's space zone, every other child keeps its pixel size and that child
// takes what is left (so resizing the window grows the document area only);
// otherwise the children are sized by their shares. Either way no child gets
// less than its minimum (its chrome and content) while the extent allows it,
// and every shown child's Size is the pixels it got.
#pragma once

#include <string>
#include <vector>

#include "docksite/core/DockZone.h"

struct TZRKSplitterPart {
  TZRKDockZone* Zone = nullptr;  // the horizontal or vertical zone
  int Index = 0;                 // child index of the zone before the splitter
  TZRKDockRect Rect;
};

class TZRKZoneSizing {
 public:
  virtual ~TZRKZoneSizing() = default;

  int SplitterWidth = 4;
  // The minimum of a panel zone when the subclass knows nothing better.
  int MinSize = 24;

  // Whether a panel takes room (visible and not taken out).
  virtual bool PanelShown(const TZRKDockPanel* panel) const { return panel != nullptr; }
  // The part of a tabs zone's rectangle its pages fill (the rest is chrome).
  virtual TZRKDockRect TabsContent(const TZRKDockZone* tabs, const TZRKDockRect& r) const {
    return r;
  }
  // The smallest a shown panel zone may be: its own chrome (when it is not a
  // page) and its panel's content.
  virtual TZRKSize PanelMinimum(const TZRKDockZone* panelZone) const { return {MinSize, MinSize}; }
  // The smallest a shown tabs zone may be, given the largest minimum of its
  // shown pages: the pages plus the group's chrome.
  virtual TZRKSize TabsMinimum(const TZRKDockZone* tabs, const TZRKSize& pages) const {
    return pages;
  }

  // A zone takes room when it is not auto-hidden and holds a shown panel.
  bool Shown(const TZRKDockZone* zone) const;

  // The page a tabs zone shows: its selected page when that takes room, else
  // its first page that does (the selection itself is left alone: a group may
  // have no selected page until the user picks one).
  TZRKDockZone* DisplayedPage(const TZRKDockZone* tabs) const;

  // Finds the minimum of the zone and of every zone in its subtree, keeps each
  // in the zone (TZRKDockZone::Minimum) and returns the zone's own.
  TZRKSize ComputeMinimum(TZRKDockZone* zone) const;

  // Lays out the zone and its subtree in r; zones that take no room get empty
  // bounds. Collects the splitters of the laid-out sequence zones.
  void Layout(TZRKDockZone* zone, const TZRKDockRect& r);
  const std::vector<TZRKSplitterPart>& Splitters() const { return FSplitters; }
  void ClearSplitters() { FSplitters.clear(); }

  // Moves the splitter after child `index` of a sequence zone by delta pixels,
  // keeping both neighbours at their minimum (as the last layout found it) at
  // least; the shares follow the sizes. Returns the distance actually moved.
  // The caller lays out again.
  int MoveSplitter(TZRKDockZone* seq, int index, int delta);

  // Sets the shown children's shares from their sizes; hidden children keep
  // theirs, and the shown ones divide the rest.
  void SharesFromSizes(TZRKDockZone* seq) const;

  // Makes every child's share usable (finite, above 0, at most 1) and the
  // shares add up to 1. Sound shares are left exactly as they are; children
  // whose share is unusable (an auto-hidden group read without one, a number
  // out of range) take what the usable ones leave, by their sizes; when
  // nothing is left, every share is set from the sizes, or equal.
  static void RepairShares(TZRKDockZone* seq);
  static bool UsableShare(double share);

 private:
  void LayoutZone(TZRKDockZone* zone, const TZRKDockRect& r);
  void LayoutSequence(TZRKDockZone* zone, const TZRKDockRect& r);
  std::vector<TZRKSplitterPart> FSplitters;
};

// Divides avail pixels among parts by weight, giving no part less than its
// minimum while the minimums fit; when they do not, in proportion to the
// minimums. The sizes add up to avail exactly (cumulative rounding).
std::vector<int> DistributeExtent(int avail, const std::vector<double>& weights,
                                  const std::vector<int>& minimums);

// Checks the links and numbers of a zone tree: parent links, panels only in
// panel zones and each at most once, active tabs in range, at most one space
// zone, and (with laidOut) every laid-out sequence zone: usable shares of its
// children adding up to 1, and its shown children and splitters filling it.
// Returns an empty string when sound, else a description of the first fault.
std::string CheckZoneTree(const TZRKDockZone* root, const TZRKZoneSizing* laidOutWith = nullptr);

// The space zone of a tree, or null.
TZRKDockZone* FindSpaceZone(TZRKDockZone* root);
