/*
 * Passes fixed-size buffers from a producer to a reader. The producer Acquires a buffer, fills it,
 * Publishes it, and at the end Finishes with an error text that is empty for none. The reader
 * Takes buffers until Take returns false and Releases each one when done. At most chunkCount
 * buffers exist, so a producer that gets ahead waits for a Release, and Stop makes a waiting or
 * later Acquire return nullptr. One lock guards all the lists; FPublished wakes the reader and
 * FFreed the producer.
 */
#include "logmsg/logfile/internal/ChunkPipe.h"

namespace ostro::logfile {

ChunkPipe::ChunkPipe(size_t chunkSize, size_t chunkCount)
    : FChunkSize(chunkSize), FChunkCount(chunkCount) {
  FBuffers.reserve(chunkCount);
}

uint8_t* ChunkPipe::Acquire() {
  std::unique_lock<std::mutex> lock(FLock);
  if (FStopped) return nullptr;
  if (FFree.empty() && FBuffers.size() < FChunkCount) {
    // Made when first needed: a small body never takes more than one.
    // Not zeroed: every byte handed on has been written first.
    FBuffers.emplace_back(new uint8_t[FChunkSize]);
    return FBuffers.back().get();
  }
  // Every buffer is out: waits for the reader to Release one or to Stop.
  FFreed.wait(lock, [this] { return FStopped || !FFree.empty(); });
  if (FStopped) return nullptr;
  uint8_t* b = FFree.back();
  FFree.pop_back();
  return b;
}

void ChunkPipe::Publish(uint8_t* buffer, size_t size) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FFilled.push_back({buffer, size});
  }
  FPublished.notify_one();
}

void ChunkPipe::Finish(std::string error) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FFinished = true;
    FError = std::move(error);
  }
  FPublished.notify_one();
}

bool ChunkPipe::Take(const uint8_t*& data, size_t& size) {
  std::unique_lock<std::mutex> lock(FLock);
  FPublished.wait(lock, [this] { return FFinished || !FFilled.empty(); });
  // Published buffers can still be taken after Finish; the result is false only once the pipe is
  // finished and drained.
  if (FFilled.empty()) return false;
  data = FFilled.front().data;
  size = FFilled.front().size;
  FFilled.pop_front();
  return true;
}

void ChunkPipe::Release(const uint8_t* buffer) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FFree.push_back(const_cast<uint8_t*>(buffer));
  }
  FFreed.notify_one();
}

void ChunkPipe::Stop() {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FStopped = true;
  }
  FFreed.notify_one();
}

}  // namespace ostro::logfile
