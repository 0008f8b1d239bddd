// The log tree's look-up of a line by its message. Messages taken by a
// collector carry their arrival number (TZRKLogMessage::Arrival), and a tree
// that shows a log, or most of it, gets its lines one message after another:
// such lines go to an array indexed by the arrival number minus the first
// number filed (a 32-bit line number per line instead of a hash slot pair at
// most half full). Everything else (messages without a number, out-of-order or sparse
// ones, a number already taken by another message) goes to a hash.
//
// A message is filed in at most one of the two. A number never decides alone:
// the array's entry must show the very message asked for, so numbers that
// repeat (another collector, a count that started over) are harmless.
//
// Line must offer MessagePtr(); Message must offer Arrival(). Numbers gives
// lines their numbers: NumberOf(line) (1, 2, ...; 0 when it cannot) and
// At(number).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "console/core/internal/PointerMap.h"

namespace ostro::console {

template <typename Message, typename Line, typename Numbers>
class LineLookup {
 public:
  explicit LineLookup(const Numbers& numbers) : FNumbers(numbers) {}
  LineLookup(const LineLookup&) = delete;
  LineLookup& operator=(const LineLookup&) = delete;

  size_t Size() const { return FDirectCount + FHashed.Size(); }
  // How many lines are filed by number (for tests and checks).
  size_t DirectCount() const { return FDirectCount; }

  // The line filed for message, or null.
  Line* Find(const Message* message) const {
    if (Line* line = DirectLine(message)) return line;
    return FHashed.Empty() ? nullptr : FHashed.Find(message);
  }

  // Files line for message, replacing the line filed for it before.
  void Set(const Message* message, Line* line) {
    if (DirectLine(message)) {
      // Another line of the same message takes the entry; one that has no
      // number goes to the hash instead.
      uint32_t& slot = *DirectSlot(message);
      if (const uint32_t number = FNumbers.NumberOf(line)) {
        slot = number;
        return;
      }
      EraseDirect(slot);
    }
    if (!FHashed.Empty() && FHashed.Find(message)) {
      FHashed.Set(message, line);
      return;
    }
    if (!PlaceDirect(message, line)) FHashed.Set(message, line);
  }

  // Forgets message; false when nothing was filed for it.
  bool Erase(const Message* message) {
    if (DirectLine(message)) {
      EraseDirect(*DirectSlot(message));
      return true;
    }
    return FHashed.Erase(message);
  }

  // Forgets everything and frees the storage.
  void Clear() {
    FDirect = {};
    FBase = 0;
    FDirectCount = 0;
    FHashed.Clear();
  }

  // Whether every line filed by number sits at its number and the count is
  // right (for sanity checks).
  bool Consistent() const {
    size_t count = 0;
    for (size_t i = 0; i < FDirect.size(); ++i) {
      if (!FDirect[i]) continue;
      const Line* line = FNumbers.At(FDirect[i]);
      ++count;
      if (!line->MessagePtr() || line->MessagePtr()->Arrival() - FBase != i) return false;
      if (!FHashed.Empty() && FHashed.Find(line->MessagePtr())) return false;
    }
    return count == FDirectCount && (FDirect.empty() || FDirect.back());
  }

 private:
  // A new line may leave at most this many empty entries before it, and
  // only while at most a quarter of the array is empty.
  static constexpr uint32_t kMaxGap = 16;

  const uint32_t* DirectSlot(const Message* message) const {
    const uint32_t arrival = message ? message->Arrival() : 0;
    if (!arrival || FDirect.empty()) return nullptr;
    const uint32_t offset = arrival - FBase;
    return offset < FDirect.size() ? &FDirect[offset] : nullptr;
  }
  uint32_t* DirectSlot(const Message* message) {
    return const_cast<uint32_t*>(std::as_const(*this).DirectSlot(message));
  }
  // The line filed by number for message, or null.
  Line* DirectLine(const Message* message) const {
    const uint32_t* slot = DirectSlot(message);
    if (!slot || !*slot) return nullptr;
    Line* line = FNumbers.At(*slot);
    return line->MessagePtr() == message ? line : nullptr;
  }
  void EraseDirect(uint32_t& slot) {
    slot = 0;
    if (--FDirectCount == 0) {
      FDirect.clear();
      FBase = 0;
    } else {
      while (!FDirect.back()) FDirect.pop_back();
    }
  }

  bool PlaceDirect(const Message* message, Line* line) {
    const uint32_t arrival = message ? message->Arrival() : 0;
    if (!arrival) return false;
    const uint32_t number = FNumbers.NumberOf(line);
    if (!number) return false;
    if (FDirect.empty()) {
      FBase = arrival;
      FDirect.push_back(number);
      FDirectCount = 1;
      return true;
    }
    const uint32_t offset = arrival - FBase;
    const size_t size = FDirect.size();
    if (offset < size) {
      if (FDirect[offset]) return false;  // another message with this number
      FDirect[offset] = number;
      ++FDirectCount;
      return true;
    }
    const size_t gap = offset - size;
    if (gap > 0) {
      const size_t empty = size - FDirectCount + gap;
      if (gap > kMaxGap || empty * 4 > size + gap + 1) return false;
    }
    FDirect.resize(size + gap, 0);
    FDirect.push_back(number);
    ++FDirectCount;
    return true;
  }

  const Numbers& FNumbers;
  // FDirect[i] is the number of the line of the message numbered FBase + i,
  // or 0; the last entry is never 0.
  std::vector<uint32_t> FDirect;
  uint32_t FBase = 0;
  size_t FDirectCount = 0;
  PointerMap<Message, Line> FHashed;
};

}  // namespace ostro::console
