/*
 * Builds and hands over each message for the session. The constructor reads the process, computer,
 * user and executable identity once and switches the transport on. Each Send entry checks the
 * allow level first, gathers its payload as bytes and calls Deliver. Deliver builds the message,
 * applies the pending colour and the filter, and offers the message to the transport. Queue
 * counts, flushing and the exit time-out are passed on only when the transport is a
 * TZRKLogCustomTransport; for other transports they fall back to fixed answers.
 */
#include "logmsg/LogCustomSession.h"

#include "logmsg/LogCustomTransport.h"
#include "platform/Clock.h"
#include "platform/ComputerName.h"
#include "platform/Executable.h"
#include "platform/Process.h"
#include "platform/UserName.h"

TZRKLogCustomSession::TZRKLogCustomSession(TZRKLogManager* owner, std::u16string name,
                                           TZRKLogTransportPtr transport)
    : FOwner(owner),
      FName(std::move(name)),
      FTransport(std::move(transport)),
      FDefaultLogLevel(&LogLevelDebug()),
      FAllowLogLevel(&LogLevelAll()),
      FProcessId(ostro::platform::CurrentProcessId()),
      FComputerName(ostro::platform::CurrentComputerName()),
      FUserName(ostro::platform::CurrentUserName()),
      FAppName(ostro::platform::ExecutableFileName()) {
  // The transport is active exactly while a session holds it: on here, off in the destructor.
  if (FTransport) FTransport->SetActive(true);
}

TZRKLogCustomSession::~TZRKLogCustomSession() {
  if (FTransport) FTransport->SetActive(false);
  // The transport is switched off while this session still holds its reference.
  FTransport.reset();
}

std::u16string TZRKLogCustomSession::GetName() const {
  throw EZRKLogException("This method must be overriden");
}

namespace {
// Only queue-based transports have counts, flushing and an exit time-out; a null result makes the
// callers below fall back to their defaults.
TZRKLogCustomTransport* Queued(const TZRKLogTransportPtr& transport) {
  return dynamic_cast<TZRKLogCustomTransport*>(transport.get());
}
}  // namespace

bool TZRKLogCustomSession::Flush(std::chrono::milliseconds timeout) const {
  TZRKLogCustomTransport* t = Queued(FTransport);
  // A transport without a queue has nothing pending, so the flush counts as done.
  return !t || t->Flush(timeout);
}

uint64_t TZRKLogCustomSession::DeliveredCount() const {
  TZRKLogCustomTransport* t = Queued(FTransport);
  return t ? t->DeliveredCount() : 0;
}

uint64_t TZRKLogCustomSession::DroppedCount() const {
  TZRKLogCustomTransport* t = Queued(FTransport);
  return t ? t->DroppedCount() : 0;
}

std::chrono::milliseconds TZRKLogCustomSession::ExitTimeout() const {
  TZRKLogCustomTransport* t = Queued(FTransport);
  return t ? t->ExitTimeout() : std::chrono::milliseconds(0);
}

void TZRKLogCustomSession::SetExitTimeout(std::chrono::milliseconds timeout) {
  if (TZRKLogCustomTransport* t = Queued(FTransport)) t->SetExitTimeout(timeout);
}

void TZRKLogCustomSession::SetBackgroundColor(uint32_t color) {
  // The colour is held for the next message only; Deliver swaps it back to 0.
  FPendingColor.store(color, std::memory_order_relaxed);
}

void TZRKLogCustomSession::DoFilterMessage(TZRKLogMessage& message, bool& filtered) {
  filtered = false;
  // With no handler set, every message passes the filter.
  if (OnFilterMessage) OnFilterMessage(this, message, filtered);
}

// The identity fields come from values captured at construction, not read again per message.
std::unique_ptr<TZRKLogMessage> TZRKLogCustomSession::CreateMessage() {
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetUserName(FUserName);
  m->SetComputerName(FComputerName);
  m->SetProcessId(FProcessId);
  m->SetAppName(FAppName);
  m->SetSessionName(FName);
  // One clock reading, a day count, serves as both the sent and the received time.
  double now = ostro::platform::NowAsDayCount();
  m->SetDateTimeSent(now);
  m->SetDateTimeReceived(now);
  return m;
}

bool TZRKLogCustomSession::Deliver(const TZRKLogLevel& level, std::u16string_view name,
                                   std::u16string_view value, const void* data, size_t size,
                                   TZRKLogMessageType type, const ostro::Guid& subtype) {
  std::unique_ptr<TZRKLogMessage> m = CreateMessage();
  m->SetLogLevel(level.Value());
  m->SetMessageType(type);
  m->MessageSubType().SetAsGUID(subtype);
  // An empty name gives the value alone; name "x" with value "5" gives "x=5".
  std::u16string title;
  title.reserve(name.size() + value.size() + 1);
  if (!name.empty()) {
    title += name;
    title += u'=';
  }
  title += value;
  m->SetTitle(std::move(title));
  // The exchange takes the colour and clears it in one step, so when two threads race only one
  // message carries it.
  m->SetBackgroundColor(FPendingColor.exchange(0, std::memory_order_relaxed));
  if (data && size > 0) m->Storage().WriteBuffer(data, size);
  // Rewound so that readers of Storage start at its first byte.
  m->Storage().SetPosition(0);

  bool filtered = false;
  // The filter is asked only while Filtered is on, and only after the message is complete, so the
  // handler sees its title, data and colour.
  if (Filtered()) DoFilterMessage(*m, filtered);
  if (!filtered && FTransport && FTransport->SendMsg(m)) return true;
  // Only what m still holds is freed, since SendMsg receives m by reference.
  if (m) FreeMessage(m);
  return false;
}

bool TZRKLogCustomSession::SendCustomData(Level level, Text name, Text value, const void* data,
                                          size_t size, TZRKLogMessageType type,
                                          const ostro::Guid& subtype) {
  // The level check comes first, so a dropped message costs no build.
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), value.View(), data, size, type, subtype);
}

bool TZRKLogCustomSession::SendCustomString(Level level, Text name, Text value,
                                            TZRKLogMessageType type, const ostro::Guid& subtype) {
  if (!IsAllowed(level)) return false;
  return Deliver(level, name.View(), value.View(), nullptr, 0, type, subtype);
}

bool TZRKLogCustomSession::SendCustomStream(Level level, Text name, Text value,
                                            ostro::Stream* stream, TZRKLogMessageType type,
                                            const ostro::Guid& subtype) {
  if (!IsAllowed(level)) return false;
  // A null stream sends the message with no data.
  if (!stream) return Deliver(level, name.View(), value.View(), nullptr, 0, type, subtype);
  // Memory and view streams are read in place; any other stream is first copied whole into memory.
  if (auto* mem = dynamic_cast<ostro::MemoryStream*>(stream))
    return Deliver(level, name.View(), value.View(), mem->Data(), mem->Length(), type, subtype);
  if (auto* view = dynamic_cast<ostro::ViewStream*>(stream))
    return Deliver(level, name.View(), value.View(), view->Data(),
                   static_cast<size_t>(view->Size()), type, subtype);
  ostro::MemoryStream copy;
  copy.CopyFrom(*stream, 0);
  return Deliver(level, name.View(), value.View(), copy.Data(), copy.Length(), type, subtype);
}

bool TZRKLogCustomSession::SendCustomFile(Level level, Text name, Text value,
                                          const std::string& fileName, TZRKLogMessageType type,
                                          const ostro::Guid& subtype) {
  // The level is asked first so that a dropped message costs no file read.
  if (!IsAllowed(level)) return false;
  // When the file cannot be opened this throws and no message is built.
  ostro::FileStream file(fileName, ostro::FileMode::Read);
  ostro::MemoryStream copy;
  copy.CopyFrom(file, 0);
  return Deliver(level, name.View(), value.View(), copy.Data(), copy.Length(), type, subtype);
}

bool TZRKLogCustomSession::SendFileAsIs(Level level, std::u16string_view name,
                                        std::u16string_view value, const std::string& fileName,
                                        const ostro::Guid& subtype) {
  // A file sent as it is goes out as a data message with the caller's subtype.
  return SendCustomFile(level, name, value, fileName, mtDataMessage, subtype);
}

bool TZRKLogCustomSession::SendStreamAsIs(Level level, std::u16string_view name,
                                          std::u16string_view value, ostro::Stream& stream,
                                          const ostro::Guid& subtype) {
  // A stream sent as it is goes out as a data message with the caller's subtype.
  return SendCustomStream(level, name, value, &stream, mtDataMessage, subtype);
}
