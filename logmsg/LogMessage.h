// The log message record: the one record that travels through the whole
// system, from a producer's session to the console's views and log files.
//
// A stored log can hold millions of messages, so the record is kept compact:
// the four producer identity strings (session, computer, user, application)
// live in one shared, immutable TZRKLogMessage::Identity that every message of
// the same producer session points to, and the attached data carries no spare
// capacity after decoding. Setting one identity string copies the identity
// first when it is shared, so messages never see each other's changes.
#pragma once

#include "logmsg/RequiresCxx20.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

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
  // The producer identity strings, shared between messages.
  struct Identity {
    std::u16string SessionName;
    std::u16string ComputerName;
    std::u16string UserName;
    std::u16string AppName;
  };

  // Lets messages decoded one after another share their Identity: the encoded
  // bytes of the four strings are the key. Not thread-safe; one per decoding
  // thread (a collector, a log stream reader). Holds at most a few thousand
  // identities of at most 1 KiB encoded (longer ones are not shared) and
  // starts over beyond that, so hostile input cannot grow it without bound;
  // messages keep their identities alive on their own.
  class IdentityPool {
   public:
    std::shared_ptr<const Identity> Find(std::string_view encoded);
    void Add(std::string_view encoded, std::shared_ptr<const Identity> identity);
    void Clear();
    size_t Size() const { return FMap.size(); }

   private:
    struct Recent {
      std::string key;
      std::shared_ptr<const Identity> identity;
    };
    std::unordered_map<std::string, std::shared_ptr<const Identity>> FMap;
    // The identities met last, tried before the map: a log mostly comes from
    // a handful of producers taking turns.
    Recent FRecent[8];
    unsigned FNextRecent = 0;
  };

  // Selects the constructor that skips the clock and thread-id look-ups, for
  // decoders that overwrite every field right away.
  struct BlankTag {};

  // DateTimeSent is now, ThreadId the calling thread's id, Storage empty, the
  // subtype SubtypeNone; everything else zero or empty.
  TZRKLogMessage();
  // Every field zero or empty (DateTimeSent 0, ThreadId 0).
  explicit TZRKLogMessage(BlankTag);
  ~TZRKLogMessage() override = default;
  TZRKLogMessage(const TZRKLogMessage&) = delete;
  TZRKLogMessage& operator=(const TZRKLogMessage&) = delete;

  uint32_t ThreadId() const { return FThreadId; }
  void SetThreadId(uint32_t v) { FThreadId = v; }
  uint32_t ProcessId() const { return FProcessId; }
  void SetProcessId(uint32_t v) { FProcessId = v; }
  const std::u16string& UserName() const { return FIdentity->UserName; }
  const std::u16string& AppName() const { return FIdentity->AppName; }
  void SetAppName(std::u16string v) { MutableIdentity().AppName = std::move(v); }
  const std::u16string& ComputerName() const { return FIdentity->ComputerName; }
  uint32_t LogLevel() const { return FLogLevel; }
  const std::u16string& SessionName() const { return FIdentity->SessionName; }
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
  // The number a collector gave the message when it first took it (counting
  // up from 1 in order of arrival, so the messages of one log are numbered
  // one after another); 0 until then. Not part of the encoding: a copy or a
  // decoded message starts without one. Views use it to find their line for
  // a message by position instead of by hash.
  uint32_t Arrival() const { return FArrival; }
  void SetArrival(uint32_t v) { FArrival = v; }

  // Filled by the producer side and by loading from a stream only.
  void SetUserName(std::u16string v) { MutableIdentity().UserName = std::move(v); }
  void SetComputerName(std::u16string v) { MutableIdentity().ComputerName = std::move(v); }
  void SetLogLevel(uint32_t v) { FLogLevel = v; }
  void SetSessionName(std::u16string v) { MutableIdentity().SessionName = std::move(v); }
  void SetDateTimeSent(double v) { FDateTimeSent = v; }

  // The shared identity; a producer session sets it once on every message it
  // makes instead of copying four strings each time. Null means all empty.
  const std::shared_ptr<const Identity>& SharedIdentity() const { return FIdentity; }
  void SetSharedIdentity(std::shared_ptr<const Identity> identity);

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

  // Appends the encoding to out. Throws "Message write error" only for a
  // string or data part too large for its 32-bit count.
  void AppendEncoding(std::string& out) const;
  // The number of bytes the encoding takes.
  size_t EncodedSize() const;

  // Reads one encoding from data[0, size) into the message, sharing identities
  // through pool when given. Returns the bytes consumed, or 0 when the bytes do
  // not hold a readable message ("Message read error"); the fields then hold
  // whatever had been read. Never throws except std::bad_alloc.
  size_t DecodeFrom(const uint8_t* data, size_t size, IdentityPool* pool = nullptr);

 private:
  Identity& MutableIdentity();

  uint32_t FThreadId = 0;
  uint32_t FProcessId = 0;
  uint32_t FLogLevel = 0;
  uint32_t FBackgroundColor = 0;
  double FDateTimeSent = 0;
  double FDateTimeReceived = 0;
  std::shared_ptr<const Identity> FIdentity;
  std::u16string FTitle;
  ostro::MemoryStream FStorage;
  TZRKLogMessageSubtypeClass FMessageSubType;
  TZRKLogMessageType FMessageType = mtControlMessage;
  uint32_t FArrival = 0;
};

// The smallest encoding: 54 fixed bytes, five empty strings, a zero data length.
inline constexpr size_t kMinEncodedMessageSize = 78;
