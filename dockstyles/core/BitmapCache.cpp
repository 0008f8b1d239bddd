/*
 * Keeps up to MaxSizesPerState buffers for each state id, keyed by size and DPI, and either
 * returns a matching one or recycles a slot. GetBuffer stamps every buffer it returns. Collect
 * runs only when an unknown id arrives, and it frees buffers idle longer than MaxAgeMs.
 */
#include "dockstyles/core/BitmapCache.h"

#include <algorithm>
#include <chrono>

int64_t TBitmapCache::Now() const {
  if (FClock) return FClock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TBitmapCache::Collect(int64_t now) {
  // Sweeps at most once per MaxAgeMs. FLastCollect starts far below zero, so the first call sweeps
  // and the subtraction cannot overflow.
  if (now - FLastCollect < MaxAgeMs) return;
  FLastCollect = now;
  for (auto it = FItems.begin(); it != FItems.end();) {
    // A stamp of 1000 is dropped when now is 1501 but kept at 1500. A state left with no sizes is
    // erased.
    std::erase_if(it->second.Sizes, [&](const TSized& s) { return now - s.Stamp > MaxAgeMs; });
    it = it->second.Sizes.empty() ? FItems.erase(it) : std::next(it);
  }
}

TZRKBuffer& TBitmapCache::GetBuffer(int id, int dpi, int32_t width, int32_t height,
                                    TZRKBufferFormat format, bool& usable) {
  const int64_t now = Now();
  auto it = FItems.find(id);
  if (it == FItems.end()) {
    // Collect runs before the new empty item is added, because it would erase that item at once.
    Collect(now);
    it = FItems.emplace(id, TCacheItem{}).first;
  }
  std::vector<TSized>& sizes = it->second.Sizes;
  auto s = std::find_if(sizes.begin(), sizes.end(), [&](const TSized& x) {
    return x.Width == width && x.Height == height && x.Dpi == dpi;
  });
  usable = s != sizes.end();
  if (!usable) {
    // A new slot starts with no buffer and is built just below. Once all slots are full, the one
    // with the oldest stamp is overwritten.
    if (sizes.size() < MaxSizesPerState) {
      s = sizes.emplace(sizes.end());
    } else {
      s = std::min_element(sizes.begin(), sizes.end(),
                           [](const TSized& a, const TSized& b) { return a.Stamp < b.Stamp; });
    }
  }
  TSized& sized = *s;
  if (!sized.Buffer || sized.Buffer->Format() != format) {
    // An eighth is added to each side, so a width of 80 gets 90 and small later growth needs no
    // new buffer.
    sized.Buffer = std::make_unique<TZRKBuffer>(format, width + width / 8, height + height / 8);
    usable = false;
  } else if (sized.Buffer->Width() < width || sized.Buffer->Height() < height) {
    // Resize clears the pixels, so the buffer has to be drawn again.
    sized.Buffer->Resize(std::max(sized.Buffer->Width(), width + width / 8),
                         std::max(sized.Buffer->Height(), height + height / 8));
    usable = false;
  }
  sized.Width = width;
  sized.Height = height;
  sized.Dpi = dpi;
  sized.Stamp = now;
  return *sized.Buffer;
}
