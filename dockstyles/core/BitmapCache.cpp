#include "dockstyles/core/BitmapCache.h"

#include <chrono>

int64_t TBitmapCache::Now() const {
  if (FClock) return FClock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TBitmapCache::Collect(int64_t now) {
  if (now - FLastCollect < MaxAgeMs) return;
  FLastCollect = now;
  std::erase_if(FItems, [&](const auto& item) { return now - item.second.Stamp > MaxAgeMs; });
}

TZRKBuffer& TBitmapCache::GetBuffer(int id, int dpi, int32_t width, int32_t height,
                                    TZRKBufferFormat format, bool& usable) {
  const int64_t now = Now();
  auto it = FItems.find(id);
  if (it == FItems.end()) {
    Collect(now);
    it = FItems.emplace(id, TCacheItem{}).first;
  }
  TCacheItem& item = it->second;
  usable = true;
  if (!item.Buffer || item.Buffer->Format() != format) {
    item.Buffer = std::make_unique<TZRKBuffer>(format, width + width / 8, height + height / 8);
    usable = false;
  } else if (item.Buffer->Width() < width || item.Buffer->Height() < height) {
    item.Buffer->Resize(std::max(item.Buffer->Width(), width + width / 8),
                        std::max(item.Buffer->Height(), height + height / 8));
    usable = false;
  }
  if (item.Width != width || item.Height != height || item.Dpi != dpi) usable = false;
  item.Width = width;
  item.Height = height;
  item.Dpi = dpi;
  item.Stamp = now;
  return *item.Buffer;
}
