// A fixed set of byte buffers passed between two threads: a producer fills
// them (inflating or reading a log body) and a consumer decodes them, in
// order. The buffers are made once, when first needed, so the pipe never holds
// more than ChunkCount() * ChunkSize() bytes however long the body is.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ostro::logfile {

class ChunkPipe {
 public:
  ChunkPipe(size_t chunkSize, size_t chunkCount);
  ChunkPipe(const ChunkPipe&) = delete;
  ChunkPipe& operator=(const ChunkPipe&) = delete;

  size_t ChunkSize() const { return FChunkSize; }
  size_t ChunkCount() const { return FChunkCount; }

  // Producer: a free buffer of ChunkSize() bytes, waiting for one when all are
  // in use; null once the consumer has stopped.
  uint8_t* Acquire();
  // Producer: hands the first size bytes of an acquired buffer on.
  void Publish(uint8_t* buffer, size_t size);
  // Producer: nothing more follows. An empty error means the body ended as it
  // should; otherwise the text says why it could not go on.
  void Finish(std::string error);

  // Consumer: the next published buffer, in order, waiting for it. False once
  // every buffer is taken and the producer has finished; Error() then tells
  // how the body ended.
  bool Take(const uint8_t*& data, size_t& size);
  // Consumer: gives the buffer Take() returned last back.
  void Release(const uint8_t* buffer);
  // Consumer: wants nothing more; Acquire() returns null from now on.
  void Stop();
  // After Take() returned false.
  const std::string& Error() const { return FError; }

 private:
  struct Filled {
    uint8_t* data;
    size_t size;
  };
  const size_t FChunkSize;
  const size_t FChunkCount;
  std::vector<std::unique_ptr<uint8_t[]>> FBuffers;  // made as they are first needed
  std::mutex FLock;
  std::condition_variable FFreed;      // a buffer came back, or the consumer stopped
  std::condition_variable FPublished;  // a buffer was published, or the producer finished
  std::vector<uint8_t*> FFree;
  std::deque<Filled> FFilled;
  bool FFinished = false;
  bool FStopped = false;
  std::string FError;
};

}  // namespace ostro::logfile
