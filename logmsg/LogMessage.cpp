#include "logmsg/LogMessage.h"

#include <cstring>

#include "foundation/Utf.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/SystemColors.h"

namespace {

constexpr char kMarker[4] = {'Z', 'R', 'K', 'L'};
constexpr uint8_t kVersion = 1;

void PutU32(std::string& out, uint32_t v) {
  char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
               static_cast<char>(v >> 24)};
  out.append(b, 4);
}

void PutF64(std::string& out, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  PutU32(out, static_cast<uint32_t>(bits));
  PutU32(out, static_cast<uint32_t>(bits >> 32));
}

void PutString(std::string& out, const std::u16string& s) {
  size_t at = out.size();
  PutU32(out, 0);
  ostro::AppendUtf16AsUtf8(s, out);
  uint32_t n = static_cast<uint32_t>(out.size() - at - 4);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(n >> (8 * i));
}

uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

double GetF64(const uint8_t* p) {
  uint64_t bits = uint64_t{GetU32(p)} | uint64_t{GetU32(p + 4)} << 32;
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

[[noreturn]] void ReadError() { throw EZRKLogException("Message read error"); }

// A counted string: a negative count, or bytes that run past the end, give the
// empty string and reading goes on from wherever the stream now stands.
std::u16string ReadString(ostro::Stream& s) {
  uint8_t nb[4];
  if (s.Read(nb, 4) != 4) return {};
  int32_t n = static_cast<int32_t>(GetU32(nb));
  if (n <= 0) return {};
  int64_t pos = s.Position();
  int64_t size = s.Size();
  if (pos + n > size) {
    s.Seek(0, ostro::SeekOrigin::End);
    return {};
  }
  if (auto* view = dynamic_cast<ostro::ViewStream*>(&s)) {
    std::u16string out = ostro::Utf8ToUtf16(
        std::string_view(reinterpret_cast<const char*>(view->Data() + pos), size_t(n)));
    s.Seek(n, ostro::SeekOrigin::Current);
    return out;
  }
  std::string bytes(static_cast<size_t>(n), '\0');
  s.ReadBuffer(bytes.data(), bytes.size());
  return ostro::Utf8ToUtf16(bytes);
}

}  // namespace

void TZRKLogMessageSubtypeClass::SaveToStream(ostro::Stream& stream) const {
  uint8_t b[16];
  FGuid.ToBytes(b);
  stream.WriteBuffer(b, 16);
}

void TZRKLogMessageSubtypeClass::LoadFromStream(ostro::Stream& stream) {
  uint8_t b[16];
  stream.ReadBuffer(b, 16);
  FGuid = ostro::Guid::FromBytes(b);
}

TZRKLogMessage::TZRKLogMessage()
    : FThreadId(ostro::platform::CurrentThreadId()),
      FDateTimeSent(ostro::platform::NowAsDayCount()) {}

std::u16string_view TZRKLogMessage::MessageName() const {
  size_t eq = FTitle.find(u'=');
  if (eq == std::u16string::npos) return {};
  return std::u16string_view(FTitle).substr(0, eq);
}

std::u16string_view TZRKLogMessage::MessageValue() const {
  size_t eq = FTitle.find(u'=');
  if (eq == std::u16string::npos) return FTitle;
  return std::u16string_view(FTitle).substr(eq + 1);
}

void TZRKLogMessage::SaveToStream(ostro::Stream& stream) const {
  try {
    std::string out;
    out.reserve(kMinEncodedMessageSize + FTitle.size() + FSessionName.size() +
                FComputerName.size() + FUserName.size() + FAppName.size());
    out.append(kMarker, 4);
    out.push_back(static_cast<char>(kVersion));
    out.push_back(static_cast<char>(FMessageType));
    uint8_t guid[16];
    FMessageSubType.AsGUID().ToBytes(guid);
    out.append(reinterpret_cast<const char*>(guid), 16);
    PutU32(out, FProcessId);
    PutU32(out, FThreadId);
    PutF64(out, FDateTimeSent);
    PutF64(out, FDateTimeReceived);
    PutU32(out, ostro::platform::ResolveColor(FBackgroundColor));
    PutU32(out, FLogLevel);
    PutString(out, FSessionName);
    PutString(out, FComputerName);
    PutString(out, FUserName);
    PutString(out, FAppName);
    PutString(out, FTitle);
    PutU32(out, static_cast<uint32_t>(FStorage.Length()));
    stream.WriteBuffer(out.data(), out.size());
    if (!FStorage.Empty()) stream.WriteBuffer(FStorage.Data(), FStorage.Length());
  } catch (const EZRKLogException&) {
    throw;
  } catch (const std::exception&) {
    throw EZRKLogException("Message write error");
  }
}

void TZRKLogMessage::LoadFromStream(ostro::Stream& stream) {
  try {
    uint8_t fixed[54];
    if (stream.Read(fixed, 4) != 4 || std::memcmp(fixed, kMarker, 4) != 0) ReadError();
    if (stream.Read(fixed + 4, 50) != 50) ReadError();
    FMessageType = static_cast<TZRKLogMessageType>(fixed[5]);
    FMessageSubType.SetAsGUID(ostro::Guid::FromBytes(fixed + 6));
    FProcessId = GetU32(fixed + 22);
    FThreadId = GetU32(fixed + 26);
    FDateTimeSent = GetF64(fixed + 30);
    FDateTimeReceived = GetF64(fixed + 38);
    FBackgroundColor = GetU32(fixed + 46);
    FLogLevel = GetU32(fixed + 50);
    FSessionName = ReadString(stream);
    FComputerName = ReadString(stream);
    FUserName = ReadString(stream);
    FAppName = ReadString(stream);
    FTitle = ReadString(stream);
    FStorage.Clear();
    uint8_t nb[4];
    if (stream.Read(nb, 4) == 4) {
      int32_t n = static_cast<int32_t>(GetU32(nb));
      if (n > 0) {
        int64_t left = stream.Size() - stream.Position();
        if (left < n) ReadError();
        FStorage.SetSize(static_cast<size_t>(n));
        stream.ReadBuffer(FStorage.Data(), static_cast<size_t>(n));
      }
    }
    FStorage.SetPosition(0);
  } catch (const EZRKLogException&) {
    throw;
  } catch (const std::exception&) {
    ReadError();
  }
}
