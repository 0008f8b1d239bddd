/*
 * Lays out one tab strip in up to three attempts: every tab at natural width, then tabs capped by
 * a binary-searched width, then an overflowing run of whole tabs placed around the selected tab.
 * Positions run from the strip's start; tabs left out keep width 0.
 */
#include "docksite/core/TabStrip.h"

#include <algorithm>

namespace {

// Width of tabs from..to inclusive plus the gaps between them, summed in 64 bits.
long long Span(const std::vector<int>& w, int from, int to, int spacing) {
  long long s = 0;
  for (int i = from; i <= to; ++i) s += w[i];
  return s + static_cast<long long>(std::max(0, to - from)) * spacing;
}

void Place(TZRKTabStripLayout& out, const std::vector<int>& w, int first, int last, int spacing) {
  long long x = 0;
  for (int i = first; i <= last; ++i) {
    out.Tabs[i] = {static_cast<int>(x), w[i]};
    x += w[i] + spacing;
  }
}

}  // namespace

TZRKTabStripLayout ArrangeTabStrip(const TZRKTabStripInput& in) {
  TZRKTabStripLayout out;
  const int n = static_cast<int>(in.Widths.size());
  const int length = std::max(0, in.Length);
  const int button = std::max(0, in.ButtonWidth);
  const int spacing = std::max(0, in.Spacing);
  out.Tabs.resize(n);
  std::vector<int> w(n);
  // Widths are at least 1, so every tab takes room in Span.
  for (int i = 0; i < n; ++i) w[i] = std::max(1, in.Widths[i]);

  auto finish = [&](int buttons) {
    out.ButtonCount = buttons;
    out.ButtonsLeft = length - buttons * button;
    return out;
  };
  if (n == 0) {
    out.ShowList = in.AlwaysList;
    return finish(in.AlwaysList ? 1 : 0);
  }

  int room = length - (in.AlwaysList ? button : 0);
  if (Span(w, 0, n - 1, spacing) <= room) {
    out.ShowList = in.AlwaysList;
    Place(out, w, 0, n - 1, spacing);
    return finish(in.AlwaysList ? 1 : 0);
  }
  if (in.MinWidth > 0) {
    // The widest cap that lets every tab fit, not below the minimum.
    auto capped = [&](int cap) {
      long long s = 0;
      for (int v : w) s += std::min(v, cap);
      return s + static_cast<long long>(n - 1) * spacing;
    };
    if (capped(in.MinWidth) <= room) {
      int lo = in.MinWidth, hi = *std::max_element(w.begin(), w.end());
      while (lo < hi) {
        // mid rounds up so that lo = mid always makes progress. Example: widths 100, 60, 40, no
        // spacing, room 150, MinWidth 30: cap 55 sums to 150 and 56 to 152, so the tabs become 55,
        // 55, 40.
        const int mid = lo + (hi - lo + 1) / 2;
        if (capped(mid) <= room)
          lo = mid;
        else
          hi = mid - 1;
      }
      for (int& v : w) v = std::min(v, lo);
      out.ShowList = in.AlwaysList;
      Place(out, w, 0, n - 1, spacing);
      return finish(in.AlwaysList ? 1 : 0);
    }
  }

  // Overflow: scroll back, scroll on and the list; on a strip too short for
  // them, the list alone; shorter still, no buttons.
  int buttons = 3;
  room = length - 3 * button;
  // With ButtonWidth 20, a strip of 70 leaves 10 after three buttons, less than one button, so
  // only the list button stays and 50 is left for tabs.
  if (room < button) {
    buttons = 1;
    room = length - button;
  }
  if (room < 1) {
    buttons = 0;
    room = length;
  }
  room = std::max(room, 1);
  for (int& v : w) v = std::min(v, room);
  out.Overflow = true;
  out.ShowList = buttons > 0;
  int first = std::clamp(in.First, 0, n - 1);
  const int selected = in.Selected >= 0 && in.Selected < n ? in.Selected : -1;
  // The run is moved back to start at the selected tab if needed, then its start is advanced until
  // the selected tab ends inside the room.
  if (selected >= 0) {
    if (selected < first) first = selected;
    while (first < selected && Span(w, first, selected, spacing) > room) ++first;
  }
  // No room left unused at the end while earlier tabs would fill it.
  while (first > 0 && Span(w, first - 1, n - 1, spacing) <= room) --first;
  int last = first;
  while (last + 1 < n && Span(w, first, last + 1, spacing) <= room) ++last;
  Place(out, w, first, last, spacing);
  out.First = first;
  out.CanScrollBack = first > 0;
  out.CanScrollOn = last < n - 1;
  // Overflow can end false, e.g. when a lone tab wider than the strip is clipped to fit; the
  // buttons chosen above are still counted.
  out.Overflow = out.CanScrollBack || out.CanScrollOn;
  return finish(buttons);
}
