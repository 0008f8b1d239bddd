// Measures one message encoding without decoding it: where it ends, or how
// many bytes must be there before that can be told. The log stream readers use
// it to cut the inflated body into messages before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostro::logfile {

struct EncodingScan {
  enum State {
    Complete,     // the whole encoding lies in the bytes given: length
    Incomplete,   // more bytes are needed: need
    NotAMessage,  // the bytes do not start with the marker
  };
  State state = Incomplete;
  // Complete: the bytes the encoding takes.
  size_t length = 0;
  // Incomplete: how many bytes (from the encoding's start) must be there before
  // the scan can go further; the whole length once headKnown.
  size_t need = 0;
  // Every count before the data bytes has been read: headLength is the offset
  // of the first data byte and dataLength the size of the data part.
  bool headKnown = false;
  size_t headLength = 0;
  uint32_t dataLength = 0;
};

// Scans the encoding that starts at data[0]. Counts below zero stand for empty
// strings or data, as when a message is decoded.
EncodingScan ScanEncoding(const uint8_t* data, size_t size);

// The offset of the data length field within an encoding whose head is known.
inline size_t DataLengthOffset(const EncodingScan& scan) {
  return scan.headLength - 4;
}

}  // namespace ostro::logfile
