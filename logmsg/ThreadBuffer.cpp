/*
 * Implements the bounded ring with one mutex and two condition variables. Producers wait on
 * FRoomAvailable for a free slot, the consumer waits on FItemAvailable, and each side notifies the
 * other after a successful put or get. FInitialized is part of every wait predicate, so ResetState
 * clearing it and notifying all releases every waiter with failure.
 */
#include "logmsg/ThreadBuffer.h"

#include <algorithm>
#include <new>

#include "logmsg/LogMessage.h"

TZRKThreadBuffer::~TZRKThreadBuffer() {
  ResetState();
}

bool TZRKThreadBuffer::SetSize(int32_t n) {
  ResetState();
  // Requests below 2 become 2, and a ring of 2 holds one item. The vector is built before taking
  // the lock, so a failed or slow allocation never blocks other threads.
  int32_t size = std::max<int32_t>(n, 2);
  if (size > kMaxSize) return false;
  std::vector<std::unique_ptr<TZRKLogMessage>> slots;
  try {
    slots.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::lock_guard lock(FLock);
  FSlots = std::move(slots);
  FSize = size;
  FReadIndex = FWriteIndex = 0;
  // One slot is kept free, so a ring of size N accepts N - 1 items.
  FFreeCount = size - 1;
  FUsedCount = 0;
  FPutCount = 0;
  FInitialized = true;
  return true;
}

bool TZRKThreadBuffer::PutItem(std::unique_ptr<TZRKLogMessage>& item) {
  return PutItemUntil(item, std::chrono::steady_clock::time_point::max());
}

bool TZRKThreadBuffer::PutItemUntil(std::unique_ptr<TZRKLogMessage>& item,
                                    std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(FLock);
  auto ready = [this] { return !FInitialized || FFreeCount > 0; };
  // The maximum time point means no deadline, so an untimed wait is used.
  if (deadline == std::chrono::steady_clock::time_point::max())
    FRoomAvailable.wait(lock, ready);
  else if (!FRoomAvailable.wait_until(lock, deadline, ready))
    return false;
  if (!FInitialized) return false;
  FSlots[FWriteIndex] = std::move(item);
  FWriteIndex = (FWriteIndex + 1) % FSize;
  --FFreeCount;
  ++FUsedCount;
  ++FPutCount;
  // Notifying after unlocking lets the woken consumer take the lock at once.
  lock.unlock();
  FItemAvailable.notify_one();
  return true;
}

bool TZRKThreadBuffer::GetItem(std::unique_ptr<TZRKLogMessage>& item) {
  std::unique_lock lock(FLock);
  FItemAvailable.wait(lock, [this] { return !FInitialized || FUsedCount > 0; });
  if (!FInitialized) return false;
  item = std::move(FSlots[FReadIndex]);
  FReadIndex = (FReadIndex + 1) % FSize;
  --FUsedCount;
  ++FFreeCount;
  lock.unlock();
  FRoomAvailable.notify_one();
  return true;
}

bool TZRKThreadBuffer::GetFreeSlots(int32_t& count) {
  std::lock_guard lock(FLock);
  if (!FInitialized) return false;
  count = FFreeCount;
  return true;
}

bool TZRKThreadBuffer::GetUsedSlots(int32_t& count) {
  std::lock_guard lock(FLock);
  if (!FInitialized) return false;
  count = FUsedCount;
  return true;
}

void TZRKThreadBuffer::ResetState() {
  std::vector<std::unique_ptr<TZRKLogMessage>> dropped;
  {
    std::lock_guard lock(FLock);
    FInitialized = false;
    FSize = 0;
    FReadIndex = FWriteIndex = 0;
    FFreeCount = FUsedCount = 0;
    // The items are swapped out and freed when dropped goes out of scope, after the lock is
    // released, so message destructors run unlocked.
    dropped.swap(FSlots);
  }
  FRoomAvailable.notify_all();
  FItemAvailable.notify_all();
}

uint64_t TZRKThreadBuffer::PutCount() const {
  std::lock_guard lock(FLock);
  return FPutCount;
}

bool TZRKThreadBuffer::Initialized() const {
  std::lock_guard lock(FLock);
  return FInitialized;
}

int32_t TZRKThreadBuffer::Size() const {
  std::lock_guard lock(FLock);
  return FSize;
}

void TZRKThreadBuffer::LockForFork() {
  FLock.lock();
}

void TZRKThreadBuffer::UnlockAfterFork() {
  FLock.unlock();
}

// Takes no lock itself; it uses the lock still held in the child from LockForFork.
std::vector<std::unique_ptr<TZRKLogMessage>> TZRKThreadBuffer::TakeItemsInForkedChild() {
  std::vector<std::unique_ptr<TZRKLogMessage>> items;
  items.swap(FSlots);
  FInitialized = false;
  FUsedCount = FFreeCount = 0;
  return items;
}
