// Where the bytes of a log body come from: memory read in place, or a stream
// read piece by piece (after the bytes the reader already took from it to
// recognise the body's form).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/Stream.h"

namespace ostro::logfile {

class BodyInput {
 public:
  // The body is data[0, size), owned by someone else.
  BodyInput(const uint8_t* data, size_t size);
  // The body is prefix followed by what the stream holds from its position on:
  // at most size - prefix.size() more bytes when size >= 0, up to the stream's
  // end otherwise.
  BodyInput(ostro::Stream& stream, std::vector<uint8_t> prefix, int64_t size);
  BodyInput(const BodyInput&) = delete;
  BodyInput& operator=(const BodyInput&) = delete;

  // The next piece of the body; false at its end. A piece stays valid until
  // the next call.
  bool Next(const uint8_t*& data, size_t& size);
  // True when a next piece exists; reads ahead when it must find out, which
  // ends the validity of the piece handed out last.
  bool More();
  // The whole body's size, or -1 when unknown.
  int64_t Size() const { return FSize; }
  // The body in memory as one piece, or null when it comes from a stream.
  const uint8_t* Memory() const { return FStream ? nullptr : FData; }

 private:
  ostro::Stream* FStream = nullptr;
  const uint8_t* FData = nullptr;
  int64_t FSize = -1;
  uint64_t FDelivered = 0;
  std::vector<uint8_t> FPrefix;
  bool FPrefixGiven = false;
  std::vector<uint8_t> FBuffer;
  size_t FAhead = 0;  // bytes in FBuffer read by More() and not yet handed out
};

}  // namespace ostro::logfile
