// The log stream reader: any bytes give messages and then, at most, damage;
// never a crash, a hang or memory beyond the messages and a fixed window (run
// it with -rss_limit_mb=256, see docs/log-files.md). The three ways of reading
// must agree message for message: the stream over memory, the stream over a
// file-like stream, and the whole-body inflater.
//
// The mutator cuts and flips: it damages the raw bytes, or inflates a sound
// body, damages the message encodings inside it and compresses them again, so
// that damage is also found past a sound zlib layer.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/Stream.h"
#include "logmsg/logfile/LogStreamReader.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize)
    __attribute__((weak));

namespace {

// Not a MemoryStream or ViewStream: read piece by piece, like a file.
class PieceStream : public ostro::Stream {
 public:
  PieceStream(const uint8_t* data, size_t size) : FView(data, size) {}
  size_t Read(void* b, size_t n) override { return FView.Read(b, n < 7 ? n : n / 3 + 1); }
  size_t Write(const void*, size_t) override { return 0; }
  int64_t Seek(int64_t o, ostro::SeekOrigin w) override { return FView.Seek(o, w); }

 private:
  ostro::ViewStream FView;
};

struct Outcome {
  bool corrupted = false;
  std::vector<std::string> messages;  // encodings
  std::string error;
  int64_t index = 0;
  bool operator==(const Outcome&) const = default;
};

std::string Encoding(const TZRKLogMessage& m) {
  std::string out;
  m.AppendEncoding(out);
  return out;
}

enum class Way { StreamOverMemory, StreamOverPieces, Whole };

Outcome Read(const uint8_t* data, size_t size, Way way) {
  Outcome o;
  ostro::ViewStream view(data, size);
  PieceStream pieces(data, size);
  ostro::Stream& in = way == Way::StreamOverPieces ? static_cast<ostro::Stream&>(pieces) : view;
  TZRKLogReadOptions options;
  if (way == Way::Whole) options.WholeInflateLimit = uint64_t{1} << 30;
  try {
    TZRKLogStreamReader reader(in, options);
    if (way == Way::StreamOverMemory) {
      while (auto m = reader.Next()) o.messages.push_back(Encoding(*m));
    } else {
      TZRKLogStreamReader::TZRKMessageList list;
      reader.ReadAll(list);
      for (const auto& m : list) o.messages.push_back(Encoding(*m));
    }
    if (!reader.AtEnd() || reader.Next()) std::abort();
    if (reader.Index() != static_cast<int64_t>(o.messages.size())) std::abort();
    if (!reader.Damaged() && !reader.Plain() && reader.Index() != reader.Count()) std::abort();
    o.error = reader.Error();
    o.index = reader.Index();
  } catch (const EZRKLogException& e) {
    if (std::string(e.what()) != kCorruptedLogStreamText) std::abort();
    o.corrupted = true;
  }
  return o;
}

// The inflated body of a sound compressed log stream, if data is one.
bool Inflate(const uint8_t* data, size_t size, std::string& body) {
  if (size < 20 || std::memcmp(data, "ZRKLOG", 6) != 0) return false;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(data + 18);
  z.avail_in = static_cast<uInt>(size - 18);
  char buf[4096];
  int rc = Z_OK;
  while (rc == Z_OK && body.size() < (1u << 20)) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    body.append(buf, sizeof buf - z.avail_out);
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

void CutOrFlip(std::string& s, std::minstd_rand& rng) {
  if (s.empty()) return;
  switch (rng() % 3) {
    case 0:
      s.resize(rng() % s.size());
      break;
    case 1:
      for (unsigned k = 1 + rng() % 3; k > 0; --k) s[rng() % s.size()] ^= char(1u << (rng() % 8));
      break;
    default:
      s[rng() % s.size()] = char(rng());
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Outcome memory = Read(data, size, Way::StreamOverMemory);
  if (!(Read(data, size, Way::StreamOverPieces) == memory)) std::abort();
  if (!(Read(data, size, Way::Whole) == memory)) std::abort();
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  std::minstd_rand rng(seed);
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string body;
  const unsigned mode = rng() % 8;
  if (mode < 3 && Inflate(data, size, body)) {
    // Damage the messages, keep the zlib layer sound; now and then the
    // count of the header too.
    if (mode == 0 && LLVMFuzzerMutate) {
      body.resize(body.size() + 64);
      body.resize(
          LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(body.data()), body.size() - 64, body.size()));
    } else {
      CutOrFlip(body, rng);
    }
    uLongf n = compressBound(body.size());
    std::string packed(n, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &n,
                 reinterpret_cast<const Bytef*>(body.data()), body.size()) == Z_OK) {
      packed.resize(n);
      bytes = bytes.substr(0, 18) + packed;
      if (mode == 2) bytes[6] = char(bytes[6] + int(rng() % 3) - 1);
    }
  } else if (mode < 6) {
    CutOrFlip(bytes, rng);
  } else if (LLVMFuzzerMutate) {
    bytes.resize(maxSize);
    bytes.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(bytes.data()), size, maxSize));
  }
  if (bytes.size() > maxSize) bytes.resize(maxSize);
  std::memcpy(data, bytes.data(), bytes.size());
  return bytes.size();
}
