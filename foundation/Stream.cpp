/*
 * Implements the stream kinds on top of the base class. Stream builds Size, ReadBuffer,
 * WriteBuffer and CopyFrom on the three virtual primitives, so a subclass supplies only Read,
 * Write and Seek, and the Buffer forms turn a short count into StreamError. MemoryStream and
 * ViewStream share SeekIn, which allows positions past the end but none before the start;
 * FileStream wraps C stdio.
 */
#include "foundation/Stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ostro {

// Finds the end by seeking there and then puts the caller's position back, so the call moves
// nothing but needs a stream whose Seek works.
int64_t Stream::Size() {
  int64_t pos = Position();
  int64_t end = Seek(0, SeekOrigin::End);
  SetPosition(pos);
  return end;
}

void Stream::ReadBuffer(void* buffer, size_t count) {
  if (count != 0 && Read(buffer, count) != count) throw StreamError("Stream read error");
}

void Stream::WriteBuffer(const void* buffer, size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw StreamError("Stream write error");
}

int64_t Stream::CopyFrom(Stream& source, int64_t count) {
  // A count of 0 means the whole source: it is rewound first, so bytes before its current position
  // are copied too.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // A memory source is copied in one write straight from its bytes; a range past its end throws
  // before anything is written, e.g. position 8, count 4, size 10.
  if (auto* mem = dynamic_cast<MemoryStream*>(&source)) {
    int64_t pos = mem->Position();
    if (pos + count > mem->Size()) throw StreamError("Stream read error");
    WriteBuffer(mem->Data() + pos, static_cast<size_t>(count));
    mem->SetPosition(pos + count);
    return count;
  }
  // Other sources go through a 64 KiB stack buffer; ReadBuffer throws on a short read, so a source
  // shorter than count ends the copy with StreamError after the earlier chunks were already
  // written.
  char buf[64 * 1024];
  int64_t left = count;
  while (left > 0) {
    size_t n = static_cast<size_t>(std::min<int64_t>(left, sizeof buf));
    source.ReadBuffer(buf, n);
    WriteBuffer(buf, n);
    left -= static_cast<int64_t>(n);
  }
  return count;
}

// MemoryStream

size_t MemoryStream::Read(void* buffer, size_t count) {
  if (pos_ >= data_.size()) return 0;
  size_t n = std::min(count, data_.size() - pos_);
  std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += n;
  return n;
}

size_t MemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  // Writing past the end grows the vector; when a seek left the position beyond the end, the gap
  // is zero-filled, e.g. size 4, position 10, two bytes written gives size 12 with bytes 4 to 9
  // zero.
  if (pos_ + count > data_.size()) data_.resize(pos_ + count);
  std::memcpy(data_.data() + pos_, buffer, count);
  pos_ += count;
  return count;
}

// Resolves a seek to an absolute position and refuses only a negative one, e.g. size 10: Seek(-3,
// End) gives 7, Seek(-11, End) throws.
static int64_t SeekIn(int64_t offset, SeekOrigin origin, size_t pos, size_t size) {
  int64_t base = origin == SeekOrigin::Begin ? 0
                 : origin == SeekOrigin::Current ? static_cast<int64_t>(pos)
                                                 : static_cast<int64_t>(size);
  int64_t target = base + offset;
  if (target < 0) throw StreamError("Stream seek error");
  return target;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  pos_ = static_cast<size_t>(SeekIn(offset, origin, pos_, data_.size()));
  return static_cast<int64_t>(pos_);
}

void MemoryStream::SetSize(size_t size) {
  data_.resize(size);
  if (pos_ > size) pos_ = size;
}

void MemoryStream::Clear() {
  // Swapping with an empty vector releases the capacity too, which clear() would keep.
  std::vector<uint8_t>().swap(data_);
  pos_ = 0;
}

std::vector<uint8_t> MemoryStream::TakeBytes() {
  pos_ = 0;
  return std::move(data_);
}

// ViewStream

size_t ViewStream::Read(void* buffer, size_t count) {
  if (pos_ >= size_) return 0;
  size_t n = std::min(count, size_ - pos_);
  std::memcpy(buffer, data_ + pos_, n);
  pos_ += n;
  return n;
}

// Takes nothing, so WriteBuffer on a view throws "Stream write error" for any non-zero count.
size_t ViewStream::Write(const void*, size_t) { return 0; }

int64_t ViewStream::Seek(int64_t offset, SeekOrigin origin) {
  pos_ = static_cast<size_t>(SeekIn(offset, origin, pos_, size_));
  return static_cast<int64_t>(pos_);
}

// FileStream

FileStream::FileStream(const std::string& path, FileMode mode) : path_(path) {
  // Create mode uses "wb", which creates the file or truncates an existing one.
  file_ = std::fopen(path.c_str(), mode == FileMode::Read ? "rb" : "wb");
  if (!file_) {
    throw StreamError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  }
}

FileStream::~FileStream() {
  if (file_) std::fclose(file_);
}

size_t FileStream::Read(void* buffer, size_t count) {
  return file_ ? std::fread(buffer, 1, count, file_) : 0;
}

size_t FileStream::Write(const void* buffer, size_t count) {
  return file_ ? std::fwrite(buffer, 1, count, file_) : 0;
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
  if (!file_) throw StreamError("Stream seek error");
  int whence = origin == SeekOrigin::Begin ? SEEK_SET
               : origin == SeekOrigin::Current ? SEEK_CUR
                                               : SEEK_END;
  if (fseeko(file_, offset, whence) != 0) throw StreamError("Stream seek error");
  return ftello(file_);
}

int64_t FileStream::Size() { return Stream::Size(); }

void FileStream::Close() {
  if (!file_) return;
  std::FILE* f = file_;
  // Nulled before closing, so the destructor and a second Close do nothing even when this one
  // throws; fclose runs even after a failed flush, so the handle is released either way.
  file_ = nullptr;
  bool failed = std::fflush(f) != 0 || std::ferror(f);
  failed = std::fclose(f) != 0 || failed;
  if (failed) throw StreamError("Stream write error: " + path_);
}

}  // namespace ostro
