// The zone tree of a dock site: what the site lays out, what the layout
// document writes and reads, and what the widgets paint. Qt-free.
//
// A zone owns its child zones; a panel zone refers to its panel without owning
// it (panels belong to the form that created them). The tree keeps, per zone
// inside a horizontal or vertical parent, both a pixel size along the parent's
// direction and a fractional share of it; TZRKZoneSizing decides which of the
// two wins when the site is laid out.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TZRKDockPanel;

enum class TZRKZoneKind { zkPanel, zkHorz, zkVert, zkTabs };

// The names the layout document uses for the kinds.
const char* ZoneKindName(TZRKZoneKind kind);
// Compares without regard to case; false when the text names no kind.
bool ParseZoneKind(const std::string& text, TZRKZoneKind& kind);

// The largest pixel size the framework keeps for a zone or a panel; numbers read
// from a document are clamped to it, so sums and edges stay well inside int.
inline constexpr int kMaxPixels = 32767;

struct TZRKDockRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  bool Contains(int x, int y) const {
    return x >= Left && y >= Top &&
           static_cast<long long>(x) < static_cast<long long>(Left) + Width &&
           static_cast<long long>(y) < static_cast<long long>(Top) + Height;
  }
  bool IsEmpty() const { return Width <= 0 || Height <= 0; }
  bool operator==(const TZRKDockRect&) const = default;
};

struct TZRKSize {
  int Width = 0, Height = 0;
  bool operator==(const TZRKSize&) const = default;
};

class TZRKDockZone {
 public:
  explicit TZRKDockZone(TZRKZoneKind kind = TZRKZoneKind::zkPanel) : FKind(kind) {}
  TZRKDockZone(const TZRKDockZone&) = delete;
  TZRKDockZone& operator=(const TZRKDockZone&) = delete;

  TZRKZoneKind Kind() const { return FKind; }
  void SetKind(TZRKZoneKind kind) { FKind = kind; }
  bool IsSequence() const { return FKind == TZRKZoneKind::zkHorz || FKind == TZRKZoneKind::zkVert; }
  // True when the parent lays its children out along a direction, so Size and
  // Share mean something.
  bool InSequence() const { return FParent && FParent->IsSequence(); }

  TZRKDockZone* Parent() const { return FParent; }
  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  TZRKDockZone* Child(int index) const { return FChildren[index].get(); }
  int IndexOf(const TZRKDockZone* child) const;
  int Depth() const;
  TZRKDockZone* Root();

  // Takes ownership; index -1 appends. Returns the inserted zone.
  TZRKDockZone* InsertChild(int index, std::unique_ptr<TZRKDockZone> child);
  TZRKDockZone* AppendChild(std::unique_ptr<TZRKDockZone> child) {
    return InsertChild(-1, std::move(child));
  }
  // Hands the child back to the caller; the active tab follows the pages.
  std::unique_ptr<TZRKDockZone> TakeChild(int index);
  // Moves a child to another index (the page order of a tab group); the
  // active tab follows its page.
  void MoveChild(int from, int to);
  void ClearChildren();

  TZRKDockPanel* Panel() const { return FPanel; }
  void SetPanel(TZRKDockPanel* panel) { FPanel = panel; }

  // Pixels along the parent's direction: width in a horizontal parent, height
  // in a vertical one.
  int Size() const { return FSize; }
  void SetSize(int size) { FSize = size; }
  // Fraction of the parent's direction; the visible siblings' shares add up to 1.
  double Share() const { return FShare; }
  // Kept at 15 significant digits, the precision the layout document writes,
  // so a saved and reloaded arrangement lays out to the same pixels.
  void SetShare(double share);

  // The zone that takes up the space left over when the site is resized (the
  // document area); the site keeps at most one.
  bool IsSpace() const { return FIsSpace; }
  void SetIsSpace(bool value) { FIsSpace = value; }

  bool AutoHide() const { return FAutoHide; }
  void SetAutoHide(bool value) { FAutoHide = value; }
  // True when this zone or one of its ancestors is auto-hidden.
  bool AutoHiddenOrInside() const;

  // Selected page of a tabs zone, -1 for none.
  int ActiveTab() const { return FActiveTab; }
  void SetActiveTab(int index) { FActiveTab = index; }
  TZRKDockZone* ActiveChild() const {
    return FActiveTab >= 0 && FActiveTab < ChildCount() ? Child(FActiveTab) : nullptr;
  }

  // Where the site last laid this zone out (site coordinates); empty when the
  // zone took no room.
  const TZRKDockRect& Bounds() const { return FBounds; }
  void SetBounds(const TZRKDockRect& r) { FBounds = r; }

  // The smallest rectangle the zone's chrome and content need, as the sizing
  // last found it (zero while the zone takes no room).
  const TZRKSize& Minimum() const { return FMinimum; }
  void SetMinimum(const TZRKSize& m) { FMinimum = m; }

  // The first tab a tab strip shows while its tabs do not all fit.
  int TabScroll() const { return FTabScroll; }
  void SetTabScroll(int first) { FTabScroll = first; }

  // Depth-first, parents before children; the callback returns false to stop.
  template <class F>
  bool ForEach(F&& f) {
    if (!f(this)) return false;
    for (auto& c : FChildren)
      if (!c->ForEach(f)) return false;
    return true;
  }
  // The zone holding the panel, or null.
  TZRKDockZone* FindPanel(const TZRKDockPanel* panel);

 private:
  TZRKZoneKind FKind;
  TZRKDockZone* FParent = nullptr;
  std::vector<std::unique_ptr<TZRKDockZone>> FChildren;
  TZRKDockPanel* FPanel = nullptr;
  int FSize = 0;
  double FShare = 0;
  bool FAutoHide = false;
  bool FIsSpace = false;
  int FActiveTab = -1;
  int FTabScroll = 0;
  TZRKDockRect FBounds;
  TZRKSize FMinimum;
};
