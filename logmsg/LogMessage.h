// The log message record: the one record that travels through the whole
// system, from a producer's session to the console's views and log files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Guid.h"
#include "foundation/Stream.h"
#include "logmsg/LogException.h"
#include "logmsg/Subtypes.h"

enum TZRKLogMessageType : uint8_t {
  mtControlMessage = 0,
  mtDataMessage = 1,
  mtFlowMessage = 2,
  mtWatchMessage = 3,
};

// Something that writes itself to and reads itself from a byte stream.
class IZRKStreamed {
 public:
  virtual ~IZRKStreamed() = default;
  virtual void SaveToStream(ostro::Stream& stream) const = 0;
  virtual void LoadFromStream(ostro::Stream& stream) = 0;
};

// The holder of a message's subtype GUID. A new holder carries SubtypeNone.
class TZRKLogMessageSubtypeClass {
 public:
  const ostro::Guid& AsGUID() const { return FGuid; }
  void SetAsGUID(const ostro::Guid& guid) { FGuid = guid; }
  std::u16string AsString() const { return FGuid.ToString(); }
  // Parses the registry form; other text throws ostro::ConvertError and leaves
  // the GUID unchanged.
  void SetAsString(std::u16string_view text) { FGuid = ostro::Guid::FromString(text); }
  bool Equal(const ostro::Guid& guid) const { return FGuid == guid; }

  // The 16 bytes as they lie in memory.
  void SaveToStream(ostro::Stream& stream) const;
  void LoadFromStream(ostro::Stream& stream);

 private:
  ostro::Guid FGuid;
};

class TZRKLogMessage : public IZRKStreamed {
 public:
  // DateTimeSent is now, ThreadId the calling thread's id, Storage empty, the
  // subtype SubtypeNone; everything else zero or empty.
  TZRKLogMessage();
  ~TZRKLogMessage() override = default;
  TZRKLogMessage(const TZRKLogMessage&) = delete;
  TZRKLogMessage& operator=(const TZRKLogMessage&) = delete;

  uint32_t ThreadId() const { return FThreadId; }
  void SetThreadId(uint32_t v) { FThreadId = v; }
  uint32_t ProcessId() const { return FProcessId; }
  void SetProcessId(uint32_t v) { FProcessId = v; }
  const std::u16string& UserName() const { return FUserName; }
  const std::u16string& AppName() const { return FAppName; }
  void SetAppName(std::u16string v) { FAppName = std::move(v); }
  const std::u16string& ComputerName() const { return FComputerName; }
  uint32_t LogLevel() const { return FLogLevel; }
  const std::u16string& SessionName() const { return FSessionName; }
  const std::u16string& Title() const { return FTitle; }
  void SetTitle(std::u16string v) { FTitle = std::move(v); }
  double DateTimeSent() const { return FDateTimeSent; }
  double DateTimeReceived() const { return FDateTimeReceived; }
  void SetDateTimeReceived(double v) { FDateTimeReceived = v; }
  ostro::MemoryStream& Storage() { return FStorage; }
  const ostro::MemoryStream& Storage() const { return FStorage; }
  TZRKLogMessageType MessageType() const { return FMessageType; }
  void SetMessageType(TZRKLogMessageType v) { FMessageType = v; }
  TZRKLogMessageSubtypeClass& MessageSubType() { return FMessageSubType; }
  const TZRKLogMessageSubtypeClass& MessageSubType() const { return FMessageSubType; }
  uint32_t BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(uint32_t v) { FBackgroundColor = v; }

  // Filled by the producer side and by loading from a stream only.
  void SetUserName(std::u16string v) { FUserName = std::move(v); }
  void SetComputerName(std::u16string v) { FComputerName = std::move(v); }
  void SetLogLevel(uint32_t v) { FLogLevel = v; }
  void SetSessionName(std::u16string v) { FSessionName = std::move(v); }
  void SetDateTimeSent(double v) { FDateTimeSent = v; }

  // Title before the first "=", empty when there is none.
  std::u16string_view MessageName() const;
  // Title after the first "=", the whole title when there is none.
  std::u16string_view MessageValue() const;

  // Appends the message encoding at the stream's position; failures throw
  // EZRKLogException "Message write error".
  void SaveToStream(ostro::Stream& stream) const override;
  // Reads one encoding, replacing the fields; failures throw EZRKLogException
  // "Message read error" and leave what had been read. Storage ends at its start.
  void LoadFromStream(ostro::Stream& stream) override;

 private:
  uint32_t FThreadId = 0;
  uint32_t FProcessId = 0;
  std::u16string FUserName;
  std::u16string FAppName;
  std::u16string FComputerName;
  uint32_t FLogLevel = 0;
  std::u16string FSessionName;
  std::u16string FTitle;
  double FDateTimeSent = 0;
  double FDateTimeReceived = 0;
  ostro::MemoryStream FStorage;
  TZRKLogMessageType FMessageType = mtControlMessage;
  TZRKLogMessageSubtypeClass FMessageSubType;
  uint32_t FBackgroundColor = 0;
};

// The smallest encoding: 54 fixed bytes, five empty strings, a zero data length.
inline constexpr size_t kMinEncodedMessageSize = 78;
