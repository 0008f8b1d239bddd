// The flow, control and value operations of the session.
#include <cxxabi.h>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <typeinfo>

#include "logmsg/LogCustomSession.h"
#include "logmsg/internal/WindowMessageNames.h"
#include "platform/OsErrorText.h"

namespace {

// Formats with std::to_string and widens each char to char16_t. This works because digits and the
// minus sign are ASCII; -42 becomes u"-42".
std::u16string Decimal(long long v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// Widens each byte unchanged, so input must be 7-bit text. The callers here only pass snprintf
// output of digits, hex and fixed ASCII text.
std::u16string Ascii(std::string_view s) {
  return std::u16string(s.begin(), s.end());
}

// Tries a 512-byte stack buffer first. A null format or an encoding error (n < 0) yields an empty
// string. vsnprintf returns the full length needed, so a longer result takes a second pass: for
// 700 characters, the first call returns 700 and big gets 701 bytes.
std::u16string FormatV(const char* format, va_list args) {
  if (!format) return {};
  va_list copy;
  // The first vsnprintf consumes copy and leaves args untouched for the second pass. A va_list
  // cannot be reused once vsnprintf has read it.
  va_copy(copy, args);
  char small[512];
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return {};
  // n does not count the terminator, so n < 512 means the whole text fit in small.
  if (static_cast<size_t>(n) < sizeof small) return ostro::Utf8ToUtf16Lossy(small);
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, args);
  // Drops the terminating NUL that vsnprintf wrote into the extra byte.
  big.resize(static_cast<size_t>(n));
  return ostro::Utf8ToUtf16Lossy(big);
}

// The class name of the exception object as written in the source.
std::u16string ExceptionClassName(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer. On failure, status is nonzero and the mangled name
  // is used as is. std::free on null does nothing.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  return ostro::Utf8ToUtf16Lossy(name);
}

// A linear search in which the first match wins when names repeat. The returned pointer points
// into props and is valid only while that vector lives.
const TZRKPropertyInfo* FindProperty(const std::vector<TZRKPropertyInfo>& props,
                                     std::u16string_view name) {
  for (const TZRKPropertyInfo& p : props)
    if (p.Name == name) return &p;
  return nullptr;
}

}  // namespace

// ---- Flow

bool TZRKLogCustomSession::Flow(Level level, std::u16string_view what, Text name,
                                const ostro::Guid& subtype) {
  // A flow message carries no payload. The what text goes in the first slot and the name in the
  // second.
  if (!IsAllowed(level)) return false;
  return Deliver(level, what, name.View(), nullptr, 0, mtFlowMessage, subtype);
}

// noexcept lets this run while the stack unwinds. Deliver is called without an IsAllowed check
// here, and the catch keeps the noexcept promise, since an exception leaving here would terminate
// the program.
void TZRKLogCustomSession::LeaveAfterEnter(const TZRKLogLevel& level,
                                           std::u16string_view name) noexcept {
  try {
    Deliver(level, u"LeaveMethod", name, nullptr, 0, mtFlowMessage, SubtypeFlow);
  } catch (...) {
    // Out of memory while unwinding: the leave is lost, the program goes on.
  }
}

bool TZRKLogCustomSession::EnterMethod(Level level, Text name) {
  return Flow(level, u"EnterMethod", name, SubtypeFlow);
}
bool TZRKLogCustomSession::LeaveMethod(Level level, Text name) {
  return Flow(level, u"LeaveMethod", name, SubtypeFlow);
}
bool TZRKLogCustomSession::EnterProcess(Level level, Text name) {
  return Flow(level, u"EnterProcess", name, SubtypeFlow);
}
bool TZRKLogCustomSession::LeaveProcess(Level level, Text name) {
  return Flow(level, u"LeaveProcess", name, SubtypeFlow);
}
bool TZRKLogCustomSession::EnterThread(Level level, Text name) {
  return Flow(level, u"EnterThread", name, SubtypeFlow);
}
bool TZRKLogCustomSession::LeaveThread(Level level, Text name) {
  return Flow(level, u"LeaveThread", name, SubtypeFlow);
}
// The counter touch and release calls take no level; they use DefaultLogLevel and SubtypeFlow,
// while Create/DeleteCounter use SubtypeCounter.
bool TZRKLogCustomSession::TouchCounter(Text name) {
  return Flow(DefaultLogLevel(), u"TouchCounter", name, SubtypeFlow);
}
bool TZRKLogCustomSession::ReleaseCounter(Text name) {
  return Flow(DefaultLogLevel(), u"ReleaseCounter", name, SubtypeFlow);
}
bool TZRKLogCustomSession::TimeMark(Level level, Text name) {
  return Flow(level, u"TimeMark", name, SubtypeTimeMark);
}
bool TZRKLogCustomSession::CreateCounter(Level level, Text name) {
  return Flow(level, u"CreateCounter", name, SubtypeCounter);
}
bool TZRKLogCustomSession::DeleteCounter(Level level, Text name) {
  return Flow(level, u"DeleteCounter", name, SubtypeCounter);
}
// The counter name goes first and the delta as decimal text second. A delta of 5 sends "5"; a
// delta of -3 sends "-3".
bool TZRKLogCustomSession::IncCounter(Level level, Text name, int32_t delta) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), Decimal(delta), nullptr, 0, mtFlowMessage, SubtypeCounterInc);
}
bool TZRKLogCustomSession::DecCounter(Level level, Text name, int32_t delta) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), Decimal(delta), nullptr, 0, mtFlowMessage, SubtypeCounterDec);
}

// ---- Control

bool TZRKLogCustomSession::SendSeparator() {
  return SendCustomString(u"-", u"-", mtControlMessage, SubtypeControl);
}
// The command name travels as the second text under the title "Command".
bool TZRKLogCustomSession::ClearLog() {
  return SendCustomString(u"Command", u"ClearLog", mtControlMessage, SubtypeControl);
}
bool TZRKLogCustomSession::ClearWatch() {
  return SendCustomString(u"Command", u"ClearWatch", mtControlMessage, SubtypeControl);
}
bool TZRKLogCustomSession::ClearCallStack() {
  return SendCustomString(u"Command", u"ClearCallStack", mtControlMessage, SubtypeControl);
}

// ---- Values

bool TZRKLogCustomSession::SendString(Level level, Text name, Text value) {
  return SendCustomString(level, name, value, mtDataMessage, SubtypeString);
}
bool TZRKLogCustomSession::WatchString(Level level, Text name, Text value) {
  return SendCustomString(level, name, value, mtWatchMessage, SubtypeString);
}

// The level is checked before formatting, so filtered calls never run vsnprintf. va_end follows
// va_start in the same function, as varargs require.
bool TZRKLogCustomSession::SendFormatString(Level level, Text name, const char* format, ...) {
  if (!IsAllowed(level)) return false;
  va_list args;
  va_start(args, format);
  std::u16string text = FormatV(format, args);
  va_end(args);
  return Deliver(level, name.View(), text, nullptr, 0, mtDataMessage, SubtypeString);
}
// Uses DefaultLogLevel both for the check and for the delivered message.
bool TZRKLogCustomSession::SendFormatString(Text name, const char* format, ...) {
  if (!IsAllowed(DefaultLogLevel())) return false;
  va_list args;
  va_start(args, format);
  std::u16string text = FormatV(format, args);
  va_end(args);
  return Deliver(DefaultLogLevel(), name.View(), text, nullptr, 0, mtDataMessage, SubtypeString);
}
bool TZRKLogCustomSession::WatchFormatString(Level level, Text name, const char* format, ...) {
  if (!IsAllowed(level)) return false;
  va_list args;
  va_start(args, format);
  std::u16string text = FormatV(format, args);
  va_end(args);
  return Deliver(level, name.View(), text, nullptr, 0, mtWatchMessage, SubtypeString);
}
bool TZRKLogCustomSession::WatchFormatString(Text name, const char* format, ...) {
  if (!IsAllowed(DefaultLogLevel())) return false;
  va_list args;
  va_start(args, format);
  std::u16string text = FormatV(format, args);
  va_end(args);
  return Deliver(DefaultLogLevel(), name.View(), text, nullptr, 0, mtWatchMessage, SubtypeString);
}

// Does no IsAllowed check itself. It formats the arguments into UTF-8 with logfmt, then converts
// the result with Utf8ToUtf16Lossy.
bool TZRKLogCustomSession::DeliverFormatted(const TZRKLogLevel& level, std::u16string_view name,
                                            std::string_view format, const ostro::logfmt::Arg* args,
                                            size_t count, TZRKLogMessageType type,
                                            const ostro::Guid& subtype) {
  std::string text;
  ostro::logfmt::FormatTo(text, format, args, count);
  return Deliver(level, name, ostro::Utf8ToUtf16Lossy(text), nullptr, 0, type, subtype);
}

bool TZRKLogCustomSession::SendInteger(Level level, Text name, int32_t value) {
  return SendCustomString(level, name, Decimal(value), mtDataMessage, SubtypeNumber);
}
bool TZRKLogCustomSession::WatchInteger(Level level, Text name, int32_t value) {
  return SendCustomString(level, name, Decimal(value), mtWatchMessage, SubtypeNumber);
}
// The level is checked before FormatFloat runs, so filtered calls skip the regional formatting.
bool TZRKLogCustomSession::SendFloat(Level level, Text name, double value) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), ostro::regional::FormatFloat(value), nullptr, 0, mtDataMessage,
                 SubtypeNumber);
}
bool TZRKLogCustomSession::WatchFloat(Level level, Text name, double value) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), ostro::regional::FormatFloat(value), nullptr, 0,
                 mtWatchMessage, SubtypeNumber);
}
bool TZRKLogCustomSession::SendCurrency(Level level, Text name, ostro::regional::Currency value) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), ostro::regional::FormatCurrency(value), nullptr, 0,
                 mtDataMessage, SubtypeCurrency);
}
bool TZRKLogCustomSession::WatchCurrency(Level level, Text name, ostro::regional::Currency value) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), ostro::regional::FormatCurrency(value), nullptr, 0,
                 mtWatchMessage, SubtypeNumber);
}
bool TZRKLogCustomSession::SendDate(Level level, Text name, double value) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), ostro::regional::FormatDate(value), nullptr, 0, mtDataMessage,
                 SubtypeDateTime);
}
bool TZRKLogCustomSession::WatchDate(Level level, Text name, double value) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), ostro::regional::FormatDate(value), nullptr, 0, mtWatchMessage,
                 SubtypeDateTime);
}
bool TZRKLogCustomSession::SendTime(Level level, Text name, double value) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), ostro::regional::FormatTime(value), nullptr, 0, mtDataMessage,
                 SubtypeDateTime);
}
bool TZRKLogCustomSession::WatchTime(Level level, Text name, double value) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), ostro::regional::FormatTime(value), nullptr, 0, mtWatchMessage,
                 SubtypeDateTime);
}
bool TZRKLogCustomSession::SendDateTime(Level level, Text name, double value) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), ostro::regional::FormatDateTime(value), nullptr, 0,
                 mtDataMessage, SubtypeDateTime);
}
bool TZRKLogCustomSession::WatchDateTime(Level level, Text name, double value) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), ostro::regional::FormatDateTime(value), nullptr, 0,
                 mtWatchMessage, SubtypeDateTime);
}
// Sends the text "True" or "False". The caller picks the message type.
bool TZRKLogCustomSession::DoSendBoolean(Level level, Text name, bool value,
                                         TZRKLogMessageType type) {
  return SendCustomString(level, name, value ? u"True" : u"False", type, SubtypeBoolean);
}
// IdentifierOf turns the ordinal into its identifier text.
bool TZRKLogCustomSession::SendEnum(Level level, Text name, const TZRKEnumType& type,
                                    int64_t value) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), type.IdentifierOf(value), nullptr, 0, mtDataMessage,
                 SubtypeEnumeration);
}
// Each set bit is one element ordinal, scanned from bit 0 to bit 63, so elements appear in
// ascending order. Value 0b101 gives "[" + IdentifierOf(0) + ", " + IdentifierOf(2) + "]", and
// value 0 gives "[]". The first flag keeps a separator off the front.
bool TZRKLogCustomSession::SendSet(Level level, Text name, const TZRKEnumType& elementType,
                                   uint64_t value) {
  if (!IsAllowed(level)) return false;
  std::u16string text = u"[";
  bool first = true;
  for (int bit = 0; bit < 64; ++bit) {
    if (!(value & (uint64_t{1} << bit))) continue;
    if (!first) text += u", ";
    first = false;
    text += elementType.IdentifierOf(bit);
  }
  text += u"]";
  return Deliver(level, name.View(), text, nullptr, 0, mtDataMessage, SubtypeSet);
}
// Prints "$" and then uppercase hex zero-padded to at least 8 digits: 0x1A2B gives "$00001A2B".
// Wider addresses print up to 16 digits, which still fits in 32 bytes.
bool TZRKLogCustomSession::SendPointer(Level level, Text name, const void* value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "$%08" PRIXPTR, reinterpret_cast<uintptr_t>(value));
  return SendCustomString(level, name, Ascii(buf), mtDataMessage, SubtypePointer);
}
// Gives text such as "(X: 10, Y: -3)".
bool TZRKLogCustomSession::SendPoint(Level level, Text name, TZRKPoint value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(X: %d, Y: %d)", value.X, value.Y);
  return SendCustomString(level, name, Ascii(buf), mtDataMessage, SubtypePoint);
}
bool TZRKLogCustomSession::SendRect(Level level, Text name, const TZRKRect& value) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(Left: %d, Top: %d, Right: %d, Bottom: %d)", value.Left,
                value.Top, value.Right, value.Bottom);
  return SendCustomString(level, name, Ascii(buf), mtDataMessage, SubtypeRect);
}
bool TZRKLogCustomSession::SendHResult(Level level, Text name, uint32_t hresult) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), ostro::U16(ostro::platform::HResultText(hresult)), nullptr, 0,
                 mtDataMessage, SubtypeError);
}
// Turns the given code into text with OsErrorText, after the level check.
bool TZRKLogCustomSession::SendLastOSError(Level level, Text name, int code) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), ostro::U16(ostro::platform::OsErrorText(code)), nullptr, 0,
                 mtDataMessage, SubtypeError);
}
bool TZRKLogCustomSession::SendLastOSError(Level level, Text name) {
  int code = errno;  // before anything else can change it
  return SendLastOSError(level, name, code);
}
// Captures errno here, before DefaultLogLevel() is called.
bool TZRKLogCustomSession::SendLastOSError(Text name) {
  int code = errno;
  return SendLastOSError(DefaultLogLevel(), name, code);
}
// Error, fatal and warning messages each carry a fixed level, title and subtype.
bool TZRKLogCustomSession::SendError(Text text) {
  return SendCustomString(LogLevelError(), u"Error", text, mtDataMessage, SubtypeError);
}
bool TZRKLogCustomSession::SendFatal(Text text) {
  return SendCustomString(LogLevelFatal(), u"Fatal", text, mtDataMessage, SubtypeFatal);
}
bool TZRKLogCustomSession::SendWarning(Text text) {
  return SendCustomString(LogLevelWarning(), u"Warning", text, mtDataMessage, SubtypeWarning);
}
// Demangling allocates, so the level is checked first. The class name goes in the first text slot
// and what() in the second; a std::runtime_error arrives as "std::runtime_error".
bool TZRKLogCustomSession::SendException(const std::exception& e) {
  if (!IsAllowed(LogLevelError())) return false;
  return Deliver(LogLevelError(), ExceptionClassName(e), ostro::Utf8ToUtf16Lossy(e.what()), nullptr,
                 0, mtDataMessage, SubtypeException);
}
bool TZRKLogCustomSession::SendComment(Level level, Text text) {
  return SendCustomString(level, u"Comment", text, mtDataMessage, SubtypeComment);
}
// Both parameters print as signed decimal, giving "Message: <name>, WPARAM: 1, LPARAM: 0".
bool TZRKLogCustomSession::SendWindowMessage(Level level, uint32_t message, int64_t wParam,
                                             int64_t lParam) {
  if (!IsAllowed(level)) return false;
  std::u16string value = u"Message: " + ostro::logmsg::WindowMessageName(message) + u", WPARAM: " +
                         Decimal(wParam) + u", LPARAM: " + Decimal(lParam);
  return Deliver(level, u"Message", value, nullptr, 0, mtDataMessage, SubtypeWindowMessage);
}
// Wraps the name in the fixed prefix and a closing parenthesis, then sends True exactly when
// pointer is non-null.
bool TZRKLogCustomSession::SendAssigned(Level level, Text name, const void* pointer) {
  std::u16string title = u"Assined(";
  title += name.View();
  title += u")";
  return DoSendBoolean(level, title, pointer != nullptr, mtDataMessage);
}

// Reads all published properties and looks up the one requested by name. An unknown name or a kind
// of pkOther returns false. Every other kind is sent through the matching Send method, which
// checks the level again.
bool TZRKLogCustomSession::SendProperty(Level level, Text name, const IZRKPublished& object,
                                        Text propertyName) {
  if (!IsAllowed(level)) return false;
  std::vector<TZRKPropertyInfo> props;
  object.GetProperties(props);
  const TZRKPropertyInfo* p = FindProperty(props, propertyName.View());
  if (!p) return false;
  switch (p->Kind) {
    // An ordinal of 4294967301 (2^32+5) arrives as 5, and 4294967295 arrives as -1.
    case pkInteger:
    case pkInt64:
      // A 64-bit value is cut to its low 32 bits.
      return SendInteger(level, name, static_cast<int32_t>(static_cast<uint32_t>(p->Ordinal)));
    case pkChar:
      // The ordinal is cut to one UTF-16 unit and sent as a one-character string.
      return SendString(level, name, std::u16string(1, static_cast<char16_t>(p->Ordinal)));
    case pkEnumeration:
      // An enumeration without type information falls back to its plain integer value.
      return p->EnumType ? SendEnum(level, name, *p->EnumType, p->Ordinal)
                         : SendInteger(level, name, static_cast<int32_t>(p->Ordinal));
    case pkSet: {
      // Static, so the reference passed to SendSet stays valid; it stands in when the property has
      // no enum type.
      static const TZRKEnumType kNoNames;
      return SendSet(level, name, p->EnumType ? *p->EnumType : kNoNames,
                     static_cast<uint64_t>(p->Ordinal));
    }
    case pkFloat:
      return SendFloat(level, name, p->Float);
    case pkString:
      return SendString(level, name, p->Text);
    case pkObject:
      // A null Object makes SendObject return false.
      return SendObject(level, name, p->Object);
    case pkOther:
      break;
  }
  return false;
}

// ---- SendIf / SendIfThen

bool TZRKLogCustomSession::SendIf(Level level, Text name, bool condition, Text value) {
  // && short-circuits: a false condition sends nothing and returns false, just as a filtered level
  // does.
  return condition && SendString(level, name, value);
}
bool TZRKLogCustomSession::SendIf(Level level, Text name, bool condition, int32_t value) {
  return condition && SendInteger(level, name, value);
}
bool TZRKLogCustomSession::SendIf(Level level, Text name, bool condition, double value) {
  return condition && SendFloat(level, name, value);
}
bool TZRKLogCustomSession::SendIf(Level level, Text name, bool condition,
                                  const IZRKPublished* value) {
  return condition && SendObject(level, name, value);
}
// Always sends one of the two values, picked by condition.
bool TZRKLogCustomSession::SendIfThen(Level level, Text name, bool condition, Text ifTrue,
                                      Text ifFalse) {
  return SendString(level, name, condition ? ifTrue.View() : ifFalse.View());
}
bool TZRKLogCustomSession::SendIfThen(Level level, Text name, bool condition, int32_t ifTrue,
                                      int32_t ifFalse) {
  return SendInteger(level, name, condition ? ifTrue : ifFalse);
}
bool TZRKLogCustomSession::SendIfThen(Level level, Text name, bool condition, double ifTrue,
                                      double ifFalse) {
  return SendFloat(level, name, condition ? ifTrue : ifFalse);
}
bool TZRKLogCustomSession::SendIfThen(Level level, Text name, bool condition,
                                      const IZRKPublished* ifTrue, const IZRKPublished* ifFalse) {
  return SendObject(level, name, condition ? ifTrue : ifFalse);
}
