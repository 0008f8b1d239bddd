#include "docksite/core/ZoneSizing.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

bool HoldsZone(const TZRKDockZone* ancestor, const TZRKDockZone* zone) {
  for (const TZRKDockZone* z = zone; z; z = z->Parent())
    if (z == ancestor) return true;
  return false;
}

std::string Describe(const TZRKDockZone* z, const std::string& what) {
  return std::string(ZoneKindName(z->Kind())) + " zone at depth " + std::to_string(z->Depth()) +
         ": " + what;
}

}  // namespace

bool TZRKZoneSizing::Shown(const TZRKDockZone* zone) const {
  if (zone->AutoHide()) return false;
  if (zone->Kind() == TZRKZoneKind::zkPanel) return PanelShown(zone->Panel());
  for (int i = 0; i < zone->ChildCount(); ++i)
    if (Shown(zone->Child(i))) return true;
  return false;
}

void TZRKZoneSizing::Layout(TZRKDockZone* zone, const TZRKRect& r) {
  if (!Shown(zone)) {
    zone->ForEach([](TZRKDockZone* z) {
      z->SetBounds({});
      return true;
    });
    return;
  }
  zone->SetBounds(r);
  switch (zone->Kind()) {
    case TZRKZoneKind::zkPanel:
      break;
    case TZRKZoneKind::zkTabs: {
      // Pages share one rectangle; only the displayed one is laid out.
      TZRKDockZone* active = DisplayedPage(zone);
      TZRKRect content = TabsContent(zone, r);
      for (int i = 0; i < zone->ChildCount(); ++i) {
        TZRKDockZone* c = zone->Child(i);
        if (c == active)
          Layout(c, content);
        else
          Layout(c, {});
      }
      break;
    }
    case TZRKZoneKind::zkHorz:
    case TZRKZoneKind::zkVert:
      LayoutSequence(zone, r);
      break;
  }
}

TZRKDockZone* TZRKZoneSizing::DisplayedPage(const TZRKDockZone* tabs) const {
  TZRKDockZone* active = tabs->ActiveChild();
  if (active && Shown(active)) return active;
  for (int i = 0; i < tabs->ChildCount(); ++i)
    if (Shown(tabs->Child(i))) return tabs->Child(i);
  return nullptr;
}

void TZRKZoneSizing::LayoutSequence(TZRKDockZone* zone, const TZRKRect& r) {
  const bool horz = zone->Kind() == TZRKZoneKind::zkHorz;
  std::vector<TZRKDockZone*> shown;
  for (int i = 0; i < zone->ChildCount(); ++i) {
    TZRKDockZone* c = zone->Child(i);
    if (Shown(c))
      shown.push_back(c);
    else
      Layout(c, {});
  }
  const int n = static_cast<int>(shown.size());
  const int extent = horz ? r.Width : r.Height;
  const int avail = std::max(0, extent - (n - 1) * SplitterWidth);

  std::vector<int> sizes(n, 0);
  TZRKDockZone* space = FindSpaceZone(zone->Root());
  int spaceIndex = -1;
  if (space && Shown(space))
    for (int i = 0; i < n; ++i)
      if (HoldsZone(shown[i], space)) spaceIndex = i;

  double totalShare = 0;
  bool sharesUsable = true;
  for (TZRKDockZone* c : shown) {
    totalShare += c->Share();
    if (!(c->Share() > 0) || !std::isfinite(c->Share())) sharesUsable = false;
  }

  if (spaceIndex >= 0 && n > 1) {
    // Everyone but the space child keeps their pixels; the space child takes
    // the rest. When the rest would be too small the others give in proportion.
    long long fixed = 0;
    for (int i = 0; i < n; ++i) {
      if (i == spaceIndex) continue;
      int s = shown[i]->Size();
      if (s <= 0)
        s = sharesUsable ? static_cast<int>(std::lround(shown[i]->Share() * avail)) : avail / n;
      sizes[i] = std::max(0, s);
      fixed += sizes[i];
    }
    const int spaceMin = std::min(MinSize, avail);
    if (fixed > avail - spaceMin && fixed > 0) {
      const double scale = static_cast<double>(std::max(0, avail - spaceMin)) / fixed;
      fixed = 0;
      for (int i = 0; i < n; ++i) {
        if (i == spaceIndex) continue;
        sizes[i] = static_cast<int>(sizes[i] * scale);
        fixed += sizes[i];
      }
    }
    sizes[spaceIndex] = avail - static_cast<int>(fixed);
  } else {
    std::vector<double> weights(n, 1.0);
    double total = n;
    if (sharesUsable && n > 0) {
      for (int i = 0; i < n; ++i) weights[i] = shown[i]->Share();
      total = totalShare;
    } else {
      long long sum = 0;
      bool sized = true;
      for (TZRKDockZone* c : shown) {
        sum += c->Size();
        if (c->Size() <= 0) sized = false;
      }
      if (sized && sum > 0) {
        for (int i = 0; i < n; ++i) weights[i] = shown[i]->Size();
        total = static_cast<double>(sum);
      }
    }
    // Cumulative rounding, so the sizes add up to avail exactly.
    double acc = 0;
    int prev = 0;
    for (int i = 0; i < n; ++i) {
      acc += weights[i];
      const int edge = i == n - 1 ? avail : static_cast<int>(std::lround(avail * acc / total));
      sizes[i] = edge - prev;
      prev = edge;
    }
  }

  int pos = horz ? r.Left : r.Top;
  for (int i = 0; i < n; ++i) {
    TZRKRect cr =
        horz ? TZRKRect{pos, r.Top, sizes[i], r.Height} : TZRKRect{r.Left, pos, r.Width, sizes[i]};
    shown[i]->SetSize(sizes[i]);
    Layout(shown[i], cr);
    pos += sizes[i];
    if (i < n - 1) {
      TZRKSplitterPart sp;
      sp.Zone = zone;
      sp.Index = zone->IndexOf(shown[i]);
      sp.Rect = horz ? TZRKRect{pos, r.Top, SplitterWidth, r.Height}
                     : TZRKRect{r.Left, pos, r.Width, SplitterWidth};
      FSplitters.push_back(sp);
      pos += SplitterWidth;
    }
  }
  if (spaceIndex >= 0 || !sharesUsable || std::abs(totalShare - 1.0) > 1e-9) SharesFromSizes(zone);
}

void TZRKZoneSizing::SharesFromSizes(TZRKDockZone* seq) const {
  std::vector<TZRKDockZone*> shown;
  for (int i = 0; i < seq->ChildCount(); ++i)
    if (Shown(seq->Child(i))) shown.push_back(seq->Child(i));
  if (shown.empty()) return;
  long long sum = 0;
  for (TZRKDockZone* c : shown) sum += std::max(0, c->Size());
  for (TZRKDockZone* c : shown)
    c->SetShare(sum > 0 ? static_cast<double>(std::max(0, c->Size())) / sum
                        : 1.0 / static_cast<double>(shown.size()));
}

int TZRKZoneSizing::MoveSplitter(TZRKDockZone* seq, int index, int delta) {
  if (!seq || !seq->IsSequence() || index < 0 || index >= seq->ChildCount()) return 0;
  TZRKDockZone* before = seq->Child(index);
  TZRKDockZone* after = nullptr;
  for (int i = index + 1; i < seq->ChildCount() && !after; ++i)
    if (Shown(seq->Child(i))) after = seq->Child(i);
  if (!after || !Shown(before)) return 0;
  const int lo = -std::max(0, before->Size() - MinSize);
  const int hi = std::max(0, after->Size() - MinSize);
  delta = std::clamp(delta, std::min(lo, 0), std::max(hi, 0));
  before->SetSize(before->Size() + delta);
  after->SetSize(after->Size() - delta);
  SharesFromSizes(seq);
  return delta;
}

TZRKDockZone* FindSpaceZone(TZRKDockZone* root) {
  TZRKDockZone* found = nullptr;
  if (root)
    root->ForEach([&](TZRKDockZone* z) {
      if (z->IsSpace()) found = z;
      return found == nullptr;
    });
  return found;
}

std::string CheckZoneTree(const TZRKDockZone* root, const TZRKZoneSizing* laidOutWith) {
  if (!root) return {};
  if (root->Parent()) return "the root zone has a parent";
  std::string fault;
  std::set<const TZRKDockPanel*> panels;
  int spaces = 0;
  const_cast<TZRKDockZone*>(root)->ForEach([&](TZRKDockZone* z) {
    for (int i = 0; i < z->ChildCount(); ++i)
      if (z->Child(i)->Parent() != z)
        fault = Describe(z, "child " + std::to_string(i) + " links to another parent");
    if (z->Kind() == TZRKZoneKind::zkPanel && z->ChildCount() > 0)
      fault = Describe(z, "a panel zone with children");
    if (z->Kind() != TZRKZoneKind::zkPanel && z->Panel())
      fault = Describe(z, "a container zone holds a panel");
    if (z->Panel() && !panels.insert(z->Panel()).second)
      fault = Describe(z, "a panel appears twice");
    if (z->Kind() == TZRKZoneKind::zkTabs &&
        (z->ActiveTab() < -1 || z->ActiveTab() >= z->ChildCount()))
      fault = Describe(z, "active tab " + std::to_string(z->ActiveTab()) + " out of range");
    if (z->Kind() != TZRKZoneKind::zkTabs && z->ActiveTab() != -1)
      fault = Describe(z, "an active tab outside a tabs zone");
    if (z->IsSpace()) ++spaces;
    if (laidOutWith && z->IsSequence() && laidOutWith->Shown(z) && !z->Bounds().IsEmpty()) {
      const bool horz = z->Kind() == TZRKZoneKind::zkHorz;
      double shares = 0;
      long long pixels = 0;
      int n = 0;
      for (int i = 0; i < z->ChildCount(); ++i) {
        const TZRKDockZone* c = z->Child(i);
        if (!laidOutWith->Shown(c)) continue;
        ++n;
        shares += c->Share();
        pixels += c->Size();
        const int extent = horz ? c->Bounds().Width : c->Bounds().Height;
        if (extent != c->Size()) fault = Describe(z, "a child's size differs from its bounds");
      }
      const int extent = horz ? z->Bounds().Width : z->Bounds().Height;
      if (n > 0 && std::abs(shares - 1.0) > 1e-6)
        fault = Describe(z, "shares add up to " + std::to_string(shares));
      if (n > 0 && pixels + static_cast<long long>(n - 1) * laidOutWith->SplitterWidth != extent)
        fault = Describe(z, "children and splitters do not fill the zone");
    }
    return fault.empty();
  });
  if (fault.empty() && spaces > 1) fault = "more than one space zone";
  return fault;
}
