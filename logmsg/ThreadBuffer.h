// A bounded queue of messages shared between producer threads and one
// consumer thread: a ring of N slots that holds at most N - 1 items.
//
// Waiting for room (PutItem on a full ring) and for an item (GetItem on an
// empty one) blocks the caller without using the processor until the other
// side makes progress or the ring is reset. Once reset (or when SetSize could
// not build the ring) every operation fails at once, and callers that were
// waiting are woken and fail too.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TZRKLogMessage;

class TZRKThreadBuffer {
 public:
  // The largest ring SetSize builds; a larger request leaves the ring unusable.
  static constexpr int32_t kMaxSize = 1 << 20;

  TZRKThreadBuffer() = default;
  ~TZRKThreadBuffer();
  TZRKThreadBuffer(const TZRKThreadBuffer&) = delete;
  TZRKThreadBuffer& operator=(const TZRKThreadBuffer&) = delete;

  // Resets a live ring, then builds one of max(n, 2) slots. Returns false, and
  // leaves the ring unusable, when it cannot be built.
  bool SetSize(int32_t n);
  // Waits for a free slot and stores the item (which may be null); on success
  // `item` is null afterwards. False, with `item` untouched, when the ring is
  // not usable or was reset while waiting.
  bool PutItem(std::unique_ptr<TZRKLogMessage>& item);
  // The same, giving up (false, `item` untouched) when no slot was free by
  // the deadline.
  bool PutItemUntil(std::unique_ptr<TZRKLogMessage>& item,
                    std::chrono::steady_clock::time_point deadline);
  // Waits for an item and takes the oldest. False when the ring is not usable
  // or was reset while waiting; a null item taken is a success.
  bool GetItem(std::unique_ptr<TZRKLogMessage>& item);
  // The counts at this moment; false when the ring is not usable.
  bool GetFreeSlots(int32_t& count);
  bool GetUsedSlots(int32_t& count);
  // Marks the ring unusable, frees the queued items and wakes every waiter.
  void ResetState();

  // How many items have been put since SetSize: the queue position the next
  // put takes.
  uint64_t PutCount() const;

  bool Initialized() const;
  int32_t Size() const;

  // Around fork(): the parent takes the ring's lock before the fork and gives
  // it back afterwards. In the child the ring is never used again (its waiters
  // were threads that the child does not have); the child takes the items out
  // while it still holds the lock and frees them, since the parent delivers
  // its own copies.
  void LockForFork();
  void UnlockAfterFork();
  std::vector<std::unique_ptr<TZRKLogMessage>> TakeItemsInForkedChild();

 private:
  mutable std::mutex FLock;
  std::condition_variable FRoomAvailable;
  std::condition_variable FItemAvailable;
  bool FInitialized = false;
  int32_t FSize = 0;
  std::vector<std::unique_ptr<TZRKLogMessage>> FSlots;
  int32_t FReadIndex = 0;
  int32_t FWriteIndex = 0;
  int32_t FFreeCount = 0;
  int32_t FUsedCount = 0;
  uint64_t FPutCount = 0;
};
