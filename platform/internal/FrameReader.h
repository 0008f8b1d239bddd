// The receiving side's framing of the local message channel: one frame is the
// 4-byte marker "OLPK", a 32-bit little-endian payload length and the payload.
//
// A FrameReader collects the bytes of one connection. The caller reads from
// the socket straight into WritableSpace(), reports the count with Commit()
// and then takes whole frames with Next(). Memory grows with the bytes that
// actually arrived, never with the length a header claims, so a sender that
// announces a huge packet and then stops costs at most what it sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace ostro::platform {

inline constexpr uint8_t kFrameMarker[4] = {'O', 'L', 'P', 'K'};
inline constexpr size_t kFrameHeaderSize = 8;

// Answer bytes the receiver writes back, one per frame.
inline constexpr uint8_t kAnswerFalse = 0x00;
inline constexpr uint8_t kAnswerTrue = 0x01;
// The frame was refused (bad marker or a length over the cap); the receiver
// closes the connection after writing it.
inline constexpr uint8_t kAnswerRefused = 0xFF;

// Writes the 8-byte header for a payload of the given size.
void EncodeFrameHeader(uint32_t payloadSize, uint8_t out[kFrameHeaderSize]);

class FrameReader {
 public:
  enum class Result { NeedMore, Packet, Refused };

  explicit FrameReader(size_t maxPayload);

  // Room for the next read; never empty. Valid until the next call on the reader.
  std::span<uint8_t> WritableSpace();
  // Declares that count bytes were written at the start of WritableSpace().
  void Commit(size_t count);
  // Takes the next whole frame. On Packet, data/size describe its payload,
  // valid until the next call on the reader. Refused is final: the stream is
  // out of step (wrong marker) or announces more than the cap, and every later
  // call answers Refused again.
  Result Next(const uint8_t** data, size_t* size);

  // True while bytes of an unfinished frame are held.
  bool HasPartial() const { return end_ > start_; }
  // Bytes held for frames not yet taken.
  size_t Buffered() const { return end_ - start_; }

 private:
  void Reserve(size_t room, size_t frame);

  size_t maxPayload_;
  std::unique_ptr<uint8_t[]> buf_;
  size_t capacity_ = 0;
  size_t start_ = 0;
  size_t end_ = 0;
  bool refused_ = false;
};

}  // namespace ostro::platform
