// The receiving side's framing of the local message channel: one frame is the
// 4-byte marker "OLPK", a 32-bit little-endian payload length and the payload.
//
// A FrameReader collects the bytes of one connection. The caller reads from
// the socket straight into WritableSpace(), reports the count with Commit()
// and then takes whole frames with Next(). Memory grows with the bytes that
// actually arrived, never with the length a header claims, so a sender that
// announces a huge packet and then stops costs at most what it sent.
//
// The bytes live in a private memory mapping, not on the heap: room that was
// reserved but not yet written costs no memory, growing moves no bytes, and
// whatever a reader held goes back to the system as soon as it is freed (a
// dropped half packet of many megabytes leaves nothing behind).
#pragma once

#include <cstddef>
#include <cstdint>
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
// Written instead of an answer when the receiver closes a connection to make
// room for another: nothing that follows this byte on the connection is read
// or handled, so the sender sends its packet again on a new connection.
inline constexpr uint8_t kAnswerClosedIdle = 0xFE;

// Writes the 8-byte header for a payload of the given size.
void EncodeFrameHeader(uint32_t payloadSize, uint8_t out[kFrameHeaderSize]);

class FrameReader {
 public:
  enum class Result { NeedMore, Packet, Refused };

  explicit FrameReader(size_t maxPayload);
  ~FrameReader();
  FrameReader(const FrameReader&) = delete;
  FrameReader& operator=(const FrameReader&) = delete;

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
  // Bytes of address space the reader holds (written or not).
  size_t Capacity() const { return capacity_; }

 private:
  void Reserve(size_t room, size_t frame);
  // Resizes the mapping to `capacity` bytes (0 frees it), keeping its start.
  void Remap(size_t capacity);

  size_t maxPayload_;
  uint8_t* buf_ = nullptr;
  size_t capacity_ = 0;
  size_t start_ = 0;
  size_t end_ = 0;
  bool refused_ = false;
};

}  // namespace ostro::platform
