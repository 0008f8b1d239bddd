// Byte streams: the one abstraction every reader and writer of bytes takes.
//
// A stream has a position and a size. Read and Write move the position and
// return how many bytes they handled; ReadBuffer and WriteBuffer insist on the
// whole count and throw StreamError otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostro {

class StreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class SeekOrigin { Begin, Current, End };

class Stream {
 public:
  virtual ~Stream() = default;
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t count) = 0;
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  virtual int64_t Size();

  int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t pos) { Seek(pos, SeekOrigin::Begin); }

  void ReadBuffer(void* buffer, size_t count);
  void WriteBuffer(const void* buffer, size_t count);

  // Copies count bytes from source's current position; count 0 copies the whole
  // of source from its start. Returns the bytes copied.
  int64_t CopyFrom(Stream& source, int64_t count);
};

// A growable in-memory stream. Its bytes are contiguous and reachable directly.
class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }

  const uint8_t* Data() const { return data_.data(); }
  uint8_t* Data() { return data_.data(); }
  size_t Length() const { return data_.size(); }
  bool Empty() const { return data_.empty(); }
  void SetSize(size_t size);
  void Clear();
  void Reserve(size_t size) { data_.reserve(size); }
  // Frees spare capacity; for streams kept for a long time.
  void ShrinkToFit() { data_.shrink_to_fit(); }
  const std::vector<uint8_t>& Bytes() const { return data_; }
  std::vector<uint8_t> TakeBytes();

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
};

// A read-only stream over bytes owned by someone else.
class ViewStream final : public Stream {
 public:
  ViewStream(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(size_); }
  const uint8_t* Data() const { return data_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

enum class FileMode { Read, Create };

// A buffered file stream. Opening fails with StreamError
// "Cannot open file \"NAME\". REASON" (REASON from the C library).
class FileStream final : public Stream {
 public:
  FileStream(const std::string& path, FileMode mode);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override;
  // Flushes and closes; throws StreamError when the data could not be written.
  void Close();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace ostro
