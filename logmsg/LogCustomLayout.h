// Layouts turn a message into the bytes a file transport writes: a header once
// at the start of the file, each message, and a footer at the end.
//
// A binary layout makes bytes and derives the text forms from them; a text
// layout makes text and writes it as UTF-16 little-endian without a
// byte-order mark. Layouts are created by type name from the layout registry
// (LogLayoutManager.h) and configured by parameter lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TZRKLogMessage;

using TZRKBytes = std::vector<uint8_t>;

class TZRKLogCustomLayout {
 public:
  TZRKLogCustomLayout() = default;
  virtual ~TZRKLogCustomLayout() = default;
  TZRKLogCustomLayout(const TZRKLogCustomLayout&) = delete;
  TZRKLogCustomLayout& operator=(const TZRKLogCustomLayout&) = delete;

  // Reads the layout's own lines from a parameter text (other lines are
  // ignored). Throws EZRKLogException "Parameters %s are incorrect" when a
  // value cannot be read.
  virtual void SetParameters(std::u16string_view text) {}
  // The layout's own lines, CR LF between them; empty when it has none.
  virtual std::u16string GetParameters() const { return {}; }

  // The base has no registered name: throws EZRKLogException
  // "Should be overriden in child class".
  virtual std::u16string GetName() const;

  virtual TZRKBytes GetMessageAsBinary(const TZRKLogMessage& message) = 0;
  virtual TZRKBytes GetHeaderAsBinary() = 0;
  virtual TZRKBytes GetFooterAsBinary() = 0;
  virtual std::u16string GetMessageAsText(const TZRKLogMessage& message) = 0;
  virtual std::u16string GetHeaderAsText() = 0;
  virtual std::u16string GetFooterAsText() = 0;

  // Byte sizes of the header and the footer, worked out when first asked.
  int32_t GetHeaderSize();
  int32_t GetFooterSize();

  // The bytes read as UTF-16 little-endian code units; an odd last byte is
  // dropped.
  static std::u16string BytesToText(const TZRKBytes& bytes);
  // The text's UTF-16 code units, little-endian, no byte-order mark.
  static TZRKBytes TextToBytes(std::u16string_view text);

 private:
  int32_t FHeaderSize = -1;
  int32_t FFooterSize = -1;
};

// A layout that makes bytes; its text forms are read from them.
class TZRKLogCustomBinaryLayout : public TZRKLogCustomLayout {
 public:
  std::u16string GetMessageAsText(const TZRKLogMessage& message) override {
    return BytesToText(GetMessageAsBinary(message));
  }
  std::u16string GetHeaderAsText() override { return BytesToText(GetHeaderAsBinary()); }
  std::u16string GetFooterAsText() override { return BytesToText(GetFooterAsBinary()); }
};

// A layout that makes text; its bytes are the text in UTF-16 little-endian.
class TZRKLogCustomTextLayout : public TZRKLogCustomLayout {
 public:
  TZRKBytes GetMessageAsBinary(const TZRKLogMessage& message) override {
    return TextToBytes(GetMessageAsText(message));
  }
  TZRKBytes GetHeaderAsBinary() override { return TextToBytes(GetHeaderAsText()); }
  TZRKBytes GetFooterAsBinary() override { return TextToBytes(GetFooterAsText()); }
};
