// Rendered small states, kept per element state and reused while the same
// size and DPI are asked for. A state the docking site draws at a few sizes
// in one repaint (tabs of different widths) keeps a buffer for each of its
// last few sizes, so an identical repaint draws every one of them from the
// cache. Buffers not used for 500 ms are freed by the next collection; a
// change of the whole style clears the cache, an edit drops the states it
// touched.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "dockstyles/core/Buffer.h"

struct TZRKCacheStats {
  int64_t Hits = 0;         // drawn from the cache as it was
  int64_t Redraws = 0;      // layers painted into a cache buffer
  int64_t DirectDraws = 0;  // states too large for the cache, painted straight
};

class TBitmapCache {
 public:
  static constexpr int64_t MaxAgeMs = 500;
  // Sizes (with their DPI) kept per state; past that the least recently used
  // buffer is drawn into again.
  static constexpr size_t MaxSizesPerState = 4;

  // The buffer for a state at a DPI and size, and whether it still holds
  // exactly that (false: draw into it). A buffer of another format is made
  // anew, so a state whose opacity changed with the DPI keeps its alpha.
  TZRKBuffer& GetBuffer(int id, int dpi, int32_t width, int32_t height, TZRKBufferFormat format,
                        bool& usable);
  void Clear() { FItems.clear(); }
  // Forgets every buffer of one state (its layers changed).
  void Drop(int id) { FItems.erase(id); }
  bool Holds(int id) const { return FItems.count(id) != 0; }
  // States with at least one buffer.
  size_t Count() const { return FItems.size(); }

  TZRKCacheStats& Stats() { return FStats; }
  // Milliseconds of a monotonic clock; tests replace it.
  void SetClock(std::function<int64_t()> clock) { FClock = std::move(clock); }

 private:
  struct TSized {
    std::unique_ptr<TZRKBuffer> Buffer;
    int32_t Width = 0, Height = 0;
    int Dpi = -1;
    int64_t Stamp = 0;
  };
  struct TCacheItem {
    std::vector<TSized> Sizes;
  };
  void Collect(int64_t now);
  int64_t Now() const;

  std::unordered_map<int, TCacheItem> FItems;
  int64_t FLastCollect = INT64_MIN / 2;
  std::function<int64_t()> FClock;
  TZRKCacheStats FStats;
};
