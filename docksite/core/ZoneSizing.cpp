/*
 * Sizes and places a zone tree in two passes: ComputeMinimum fills each zone's Minimum bottom-up,
 * then LayoutZone hands rectangles down, giving hidden subtrees empty bounds, a tabs zone's
 * content only to its displayed page, and a horizontal or vertical zone's extent, less splitters,
 * to its shown children. Layout runs both in that order because LayoutSequence reads the minimums.
 * Shares decide the split unless the tree's space zone lies inside the sequence; then the other
 * parts keep their pixel sizes and the shares are rederived from them. MoveSplitter keeps sizes
 * and shares in step between layouts, and CheckZoneTree tests the tree's invariants.
 */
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

// Sums of minimums are held below this, far from int's limit.
constexpr int kMaxSum = 1 << 24;

std::string Describe(const TZRKDockZone* z, const std::string& what) {
  return std::string(ZoneKindName(z->Kind())) + " zone at depth " + std::to_string(z->Depth()) +
         ": " + what;
}

}  // namespace

// Auto-hide on a zone hides its whole subtree; a container counts as shown when any child is.
bool TZRKZoneSizing::Shown(const TZRKDockZone* zone) const {
  if (zone->AutoHide()) return false;
  if (zone->Kind() == TZRKZoneKind::zkPanel) return PanelShown(zone->Panel());
  for (int i = 0; i < zone->ChildCount(); ++i)
    if (Shown(zone->Child(i))) return true;
  return false;
}

TZRKSize TZRKZoneSizing::ComputeMinimum(TZRKDockZone* zone) const {
  TZRKSize m;
  // Hidden zones record a zero minimum, so they add nothing to their parent's sums.
  if (!Shown(zone)) {
    zone->SetMinimum(m);
    return m;
  }
  switch (zone->Kind()) {
    case TZRKZoneKind::zkPanel:
      m = PanelMinimum(zone);
      break;
    case TZRKZoneKind::zkTabs: {
      // Pages share one rectangle, so the largest width and height over the pages are passed to
      // TabsMinimum.
      TZRKSize pages;
      for (int i = 0; i < zone->ChildCount(); ++i) {
        const TZRKSize c = ComputeMinimum(zone->Child(i));
        pages.Width = std::max(pages.Width, c.Width);
        pages.Height = std::max(pages.Height, c.Height);
      }
      m = TabsMinimum(zone, pages);
      break;
    }
    case TZRKZoneKind::zkHorz:
    case TZRKZoneKind::zkVert: {
      const bool horz = zone->Kind() == TZRKZoneKind::zkHorz;
      long long along = 0;
      int across = 0, n = 0;
      for (int i = 0; i < zone->ChildCount(); ++i) {
        // Every child's minimum is computed, hidden ones included, so each child stores either
        // zero or a current value.
        const TZRKSize c = ComputeMinimum(zone->Child(i));
        if (!Shown(zone->Child(i))) continue;
        ++n;
        along += horz ? c.Width : c.Height;
        across = std::max(across, horz ? c.Height : c.Width);
      }
      // One splitter between each pair of shown children: three shown parts with SplitterWidth 4
      // add 8 along the direction.
      along += static_cast<long long>(std::max(0, n - 1)) * SplitterWidth;
      const int a = static_cast<int>(std::min<long long>(along, kMaxSum));
      m = horz ? TZRKSize{a, across} : TZRKSize{across, a};
      break;
    }
  }
  m.Width = std::clamp(m.Width, 0, kMaxSum);
  m.Height = std::clamp(m.Height, 0, kMaxSum);
  zone->SetMinimum(m);
  return m;
}

void TZRKZoneSizing::Layout(TZRKDockZone* zone, const TZRKDockRect& r) {
  ComputeMinimum(zone);
  LayoutZone(zone, r);
}

void TZRKZoneSizing::LayoutZone(TZRKDockZone* zone, const TZRKDockRect& r) {
  // A hidden zone and its whole subtree get empty bounds, which marks them as taking no room.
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
      TZRKDockRect content = TabsContent(zone, r);
      for (int i = 0; i < zone->ChildCount(); ++i) {
        TZRKDockZone* c = zone->Child(i);
        if (c == active)
          LayoutZone(c, content);
        else
          LayoutZone(c, {});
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

namespace {

// Cumulative rounding of amount over the parts by weight, so the pieces add
// up to amount exactly. Unusable weights count as equal ones.
void Spread(long long amount, const std::vector<int>& parts, const std::vector<double>& weights,
            std::vector<int>& sizes) {
  if (parts.empty()) return;
  bool usable = true;
  double total = 0;
  for (int i : parts) {
    // One non-positive, NaN or infinite weight makes the whole set count as equal.
    if (!(weights[i] > 0) || !std::isfinite(weights[i])) usable = false;
    total += weights[i];
  }
  if (!usable || !(total > 0) || !std::isfinite(total)) total = static_cast<double>(parts.size());
  double acc = 0;
  long long prev = 0;
  // Each edge is amount times the running weight fraction, rounded, and each piece is the gap to
  // the previous edge, the last edge being amount itself: 100 over three equal weights gives edges
  // 33, 67, 100 and pieces 33, 34, 33.
  for (size_t k = 0; k < parts.size(); ++k) {
    acc += usable ? weights[parts[k]] : 1.0;
    const long long edge =
        k + 1 == parts.size() ? amount : std::llround(static_cast<double>(amount) * (acc / total));
    sizes[parts[k]] = static_cast<int>(std::clamp<long long>(edge - prev, 0, amount));
    prev = edge;
  }
}

// The parts around the space zone keep what they want (at least their
// minimum); the space part takes the rest. When the rest is below the space
// part's minimum, the others give way down to their minimums, in proportion
// to what they have above them.
std::vector<int> FitAroundSpace(int avail, std::vector<int> wants, const std::vector<int>& mins,
                                int space) {
  const int n = static_cast<int>(wants.size());
  long long others = 0, slack = 0, minSum = mins[space];
  for (int i = 0; i < n; ++i) {
    if (i == space) continue;
    others += wants[i];
    slack += wants[i] - mins[i];
    minSum += mins[i];
  }
  // need is how far the other parts must give way for the space part to keep its minimum; with
  // avail 1000, wants 200 and 300 and a space minimum of 150, need is -350 and the space part gets
  // 500.
  const long long need = others + mins[space] - avail;
  if (need <= 0) {
    wants[space] = static_cast<int>(avail - others);
    return wants;
  }
  // Not even the minimums fit: DistributeExtent, given the minimums as weights, shares avail in
  // proportion to them.
  if (minSum > avail) {
    std::vector<double> weights(mins.begin(), mins.end());
    return DistributeExtent(avail, weights, mins);
  }
  long long acc = 0, given = 0;
  for (int i = 0; i < n; ++i) {
    if (i == space) continue;
    // Cumulative rounding again: avail 500, wants 200 and 300, minimums 100 each, space minimum
    // 150 give need 150 and slack 300, so the parts give up 50 and 100.
    acc += wants[i] - mins[i];
    const long long edge =
        slack > 0 ? std::llround(static_cast<double>(need) * (static_cast<double>(acc) / slack))
                  : 0;
    wants[i] -= static_cast<int>(edge - given);
    given = edge;
  }
  // others - need is what the other parts now hold, so all sizes add up to avail.
  wants[space] = static_cast<int>(avail - (others - need));
  return wants;
}

}  // namespace

std::vector<int> DistributeExtent(int avail, const std::vector<double>& weights,
                                  const std::vector<int>& minimums) {
  const int n = static_cast<int>(weights.size());
  std::vector<int> sizes(n, 0);
  if (n == 0 || avail <= 0) return sizes;
  long long minSum = 0;
  for (int m : minimums) minSum += std::max(0, m);
  std::vector<int> all(n);
  for (int i = 0; i < n; ++i) all[i] = i;
  // Spread treats the minimums as equal weights when any of them is zero or negative.
  if (minSum >= avail) {
    // Not every minimum fits: in proportion to the minimums.
    std::vector<double> byMin(minimums.begin(), minimums.end());
    Spread(avail, all, byMin, sizes);
    return sizes;
  }
  // Parts that would fall below their minimum are held at it, and the others
  // share what is left; repeated until nobody falls short.
  std::vector<bool> held(n, false);
  // Each round either holds another part or stops, so n + 1 rounds suffice. Example: avail 300,
  // weights 0.8 and 0.2, minimums 0 and 100: 240 and 60 first, part 1 is held, then part 0 gets
  // 200.
  for (int round = 0; round <= n; ++round) {
    long long free = avail;
    std::vector<int> loose;
    for (int i = 0; i < n; ++i) {
      if (held[i])
        free -= std::max(0, minimums[i]);
      else
        loose.push_back(i);
    }
    Spread(free, loose, weights, sizes);
    bool more = false;
    for (int i : loose)
      if (sizes[i] < minimums[i]) held[i] = more = true;
    if (!more) break;
  }
  // Held parts end exactly at their minimum; loose parts keep what the last round gave them.
  for (int i = 0; i < n; ++i)
    if (held[i]) sizes[i] = std::max(0, minimums[i]);
  return sizes;
}

bool TZRKZoneSizing::UsableShare(double share) {
  return std::isfinite(share) && share > 0 && share <= 1;
}

void TZRKZoneSizing::RepairShares(TZRKDockZone* seq) {
  const int n = seq->ChildCount();
  if (n == 0) return;
  double usable = 0;
  int good = 0;
  for (int i = 0; i < n; ++i)
    if (UsableShare(seq->Child(i)->Share())) {
      usable += seq->Child(i)->Share();
      ++good;
    }
  // All usable: they are only rescaled to add up to 1, e.g. 0.3 and 0.3 become 0.5 and 0.5.
  if (good == n) {
    if (std::abs(usable - 1.0) <= 1e-9) return;
    for (int i = 0; i < n; ++i) seq->Child(i)->SetShare(seq->Child(i)->Share() / usable);
    return;
  }
  const auto sizeWeight = [](const TZRKDockZone* z) {
    return z->Size() > 0 ? static_cast<double>(z->Size()) : 1.0;
  };
  const double rest = 1.0 - usable;
  if (good > 0 && rest > 1e-6) {
    // The usable shares stay; the others divide what they leave.
    double weights = 0;
    for (int i = 0; i < n; ++i)
      if (!UsableShare(seq->Child(i)->Share())) weights += sizeWeight(seq->Child(i));
    for (int i = 0; i < n; ++i)
      if (!UsableShare(seq->Child(i)->Share()))
        seq->Child(i)->SetShare(rest * sizeWeight(seq->Child(i)) / weights);
    return;
  }
  // Reached when no share is usable or the usable ones leave at most a millionth; every share is
  // then replaced, by pixel size when every part has a positive size, otherwise equally.
  bool sized = true;
  double total = 0;
  for (int i = 0; i < n; ++i) {
    sized = sized && seq->Child(i)->Size() > 0;
    total += sizeWeight(seq->Child(i));
  }
  for (int i = 0; i < n; ++i)
    seq->Child(i)->SetShare(sized ? sizeWeight(seq->Child(i)) / total : 1.0 / n);
}

void TZRKZoneSizing::LayoutSequence(TZRKDockZone* zone, const TZRKDockRect& r) {
  const bool horz = zone->Kind() == TZRKZoneKind::zkHorz;
  // Runs over hidden children too, so their shares are usable when the checks below count them.
  RepairShares(zone);
  std::vector<TZRKDockZone*> shown;
  for (int i = 0; i < zone->ChildCount(); ++i) {
    TZRKDockZone* c = zone->Child(i);
    if (Shown(c))
      shown.push_back(c);
    else
      LayoutZone(c, {});
  }
  const int n = static_cast<int>(shown.size());
  const int extent = horz ? r.Width : r.Height;
  const int avail = static_cast<int>(
      std::max<long long>(0, extent - static_cast<long long>(std::max(0, n - 1)) * SplitterWidth));

  std::vector<int> mins(n);
  std::vector<double> weights(n);
  double shownShares = 0;
  for (int i = 0; i < n; ++i) {
    mins[i] = horz ? shown[i]->Minimum().Width : shown[i]->Minimum().Height;
    weights[i] = shown[i]->Share();
    shownShares += weights[i];
  }
  // The space zone is searched for from the tree's root; spaceIndex is the shown child whose
  // subtree holds it.
  TZRKDockZone* space = FindSpaceZone(zone->Root());
  int spaceIndex = -1;
  if (space && Shown(space))
    for (int i = 0; i < n; ++i)
      if (HoldsZone(shown[i], space)) spaceIndex = i;

  std::vector<int> sizes;
  if (spaceIndex >= 0 && n > 1) {
    std::vector<int> wants(n, 0);
    for (int i = 0; i < n; ++i) {
      if (i == spaceIndex) continue;
      long long s = shown[i]->Size();
      // A part with no pixel size wants its fraction of the shown shares: share 0.25 of shown 0.5
      // with avail 800 wants 400.
      if (s <= 0) s = std::llround(weights[i] / shownShares * avail);
      wants[i] =
          static_cast<int>(std::clamp<long long>(s, std::min(mins[i], kMaxPixels), kMaxPixels));
      // Wants are capped at kMaxPixels, then raised to the minimum even when that exceeds the cap.
      wants[i] = std::max(wants[i], mins[i]);
    }
    sizes = FitAroundSpace(avail, wants, mins, spaceIndex);
  } else {
    // Without a space zone among the shown parts, or when it is the only one, the shares split the
    // extent.
    sizes = DistributeExtent(avail, weights, mins);
  }

  int pos = horz ? r.Left : r.Top;
  for (int i = 0; i < n; ++i) {
    TZRKDockRect cr = horz ? TZRKDockRect{pos, r.Top, sizes[i], r.Height}
                           : TZRKDockRect{r.Left, pos, r.Width, sizes[i]};
    shown[i]->SetSize(sizes[i]);
    LayoutZone(shown[i], cr);
    pos += sizes[i];
    if (i < n - 1) {
      TZRKSplitterPart sp;
      sp.Zone = zone;
      // Index counts the child before the splitter in the full child list, hidden ones included;
      // MoveSplitter looks for the next shown child after it.
      sp.Index = zone->IndexOf(shown[i]);
      sp.Rect = horz ? TZRKDockRect{pos, r.Top, SplitterWidth, r.Height}
                     : TZRKDockRect{r.Left, pos, r.Width, SplitterWidth};
      FSplitters.push_back(sp);
      pos += SplitterWidth;
    }
  }
  if (spaceIndex >= 0 && n > 0) {
    // Sizes rule here; the shares follow them, and are left alone while they
    // still give the same pixels (so a layout read back writes the same numbers).
    double hidden = 0;
    for (int i = 0; i < zone->ChildCount(); ++i)
      if (!Shown(zone->Child(i))) hidden += zone->Child(i)->Share();
    long long sum = 0;
    for (int s : sizes) sum += s;
    // Shares are rewritten when hidden parts leave (nearly) nothing or nothing was sized, or when
    // any share strays over half a pixel from the sizes: avail 1000, sizes 300 and 700, share
    // 0.3004 is 0.4 pixel off and stays.
    bool off = !(1.0 - hidden > 1e-6) || sum <= 0;
    for (int i = 0; i < n && !off; ++i) {
      const double want = (1.0 - hidden) * sizes[i] / static_cast<double>(sum);
      off = std::abs(want - shown[i]->Share()) * avail > 0.5;
    }
    if (off) SharesFromSizes(zone);
  }
}

void TZRKZoneSizing::SharesFromSizes(TZRKDockZone* seq) const {
  std::vector<TZRKDockZone*> shown;
  double hidden = 0;
  for (int i = 0; i < seq->ChildCount(); ++i) {
    TZRKDockZone* c = seq->Child(i);
    if (Shown(c))
      shown.push_back(c);
    else if (UsableShare(c->Share()))
      hidden += c->Share();
  }
  if (shown.empty()) return;
  // Hidden parts keep their shares and the shown ones divide the rest by size: hidden 0.2, sizes
  // 100 and 300 give 0.2 and 0.6.
  const double rest = 1.0 - hidden;
  if (!(rest > 1e-6)) {
    // The hidden parts claim (nearly) everything: start again from the sizes
    // of every part.
    for (int i = 0; i < seq->ChildCount(); ++i) seq->Child(i)->SetShare(0);
    RepairShares(seq);
    return;
  }
  long long sum = 0;
  for (TZRKDockZone* c : shown) sum += std::max(0, c->Size());
  for (TZRKDockZone* c : shown)
    c->SetShare(sum > 0 ? rest * static_cast<double>(std::max(0, c->Size())) / sum
                        : rest / static_cast<double>(shown.size()));
  // A shown part of no size would hold no share at all; give it a sliver.
  for (TZRKDockZone* c : shown)
    if (!UsableShare(c->Share())) {
      // The other shares already add up to about 1, so RepairShares falls to its last branch,
      // which gives every child 1/n because this part has no positive size.
      c->SetShare(0);
      RepairShares(seq);
      break;
    }
}

int TZRKZoneSizing::MoveSplitter(TZRKDockZone* seq, int index, int delta) {
  if (!seq || !seq->IsSequence() || index < 0 || index >= seq->ChildCount()) return 0;
  const bool horz = seq->Kind() == TZRKZoneKind::zkHorz;
  TZRKDockZone* before = seq->Child(index);
  TZRKDockZone* after = nullptr;
  for (int i = index + 1; i < seq->ChildCount() && !after; ++i)
    if (Shown(seq->Child(i))) after = seq->Child(i);
  if (!after || !Shown(before)) return 0;
  const auto minOf = [&](const TZRKDockZone* z) {
    return horz ? z->Minimum().Width : z->Minimum().Height;
  };
  // How far each neighbour can shrink to its minimum: before 200 with minimum 150 and after 300
  // with minimum 100 allow -50 to 200, so a delta of 250 is applied and returned as 200.
  const int lo = -std::max(0, before->Size() - minOf(before));
  const int hi = std::max(0, after->Size() - minOf(after));
  delta = std::clamp(delta, std::min(lo, 0), std::max(hi, 0));
  before->SetSize(before->Size() + delta);
  after->SetSize(after->Size() - delta);
  // Only Size and the shares change; bounds keep their values until the next Layout.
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
  // The callback only reads; the cast is needed because ForEach is non-const. The walk stops after
  // the first zone with a fault, and within that zone a later check overwrites an earlier one's
  // text.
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
    // Size and share checks apply only to shown sequences that the given sizing laid out to a
    // non-empty rectangle.
    if (laidOutWith && z->IsSequence() && laidOutWith->Shown(z) && !z->Bounds().IsEmpty()) {
      const bool horz = z->Kind() == TZRKZoneKind::zkHorz;
      double shares = 0;
      long long pixels = 0;
      int n = 0;
      for (int i = 0; i < z->ChildCount(); ++i) {
        const TZRKDockZone* c = z->Child(i);
        // Shares are summed over all children, hidden ones included, so they must add up to 1
        // together.
        shares += c->Share();
        if (!TZRKZoneSizing::UsableShare(c->Share()))
          fault = Describe(z, "child " + std::to_string(i) + " has an unusable share");
        if (!laidOutWith->Shown(c)) continue;
        ++n;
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
