// A log body inflated whole by libdeflate, the fast path for compressed bodies
// that fit in memory. The output lies in an anonymous mapping reserved for
// the largest size allowed, of which only the pages written take memory; the
// decoders give back the parts they are done with, so the body and the
// messages made from it are not both held whole.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostro::logfile {

class WholeBody {
 public:
  WholeBody() = default;
  ~WholeBody();
  WholeBody(const WholeBody&) = delete;
  WholeBody& operator=(const WholeBody&) = delete;

  const uint8_t* Data() const { return FData; }
  size_t Size() const { return FSize; }
  // Gives the huge pages (2 MiB) that lie wholly inside [from, to) back to
  // the system; their bytes must not be read again. Returns where the next
  // release is to start: the end of what was given back, or from.
  size_t Release(size_t from, size_t to);

  // True when the program was built with libdeflate.
  static bool Available();
  // Inflates the zlib stream at in[0, size). False when libdeflate is not
  // there, the data is not a sound zlib stream, or it inflates to more than
  // limit bytes: the caller then inflates as a stream, which tells what went
  // wrong and where. *consumed is the input the stream took (less than size
  // when data follows it).
  bool Inflate(const uint8_t* in, size_t size, size_t limit, size_t* consumed);

 private:
  void Unmap();
  uint8_t* FMapping = nullptr;
  uint8_t* FData = nullptr;  // within the mapping, on a huge-page boundary
  size_t FSize = 0;
  size_t FMapped = 0;
};

}  // namespace ostro::logfile
