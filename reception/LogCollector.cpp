#include "reception/LogCollector.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>

#include "foundation/SafeFileWrite.h"
#include "logmsg/LogStream.h"
#include "platform/Clock.h"

namespace {

// The receipt time. The local-time conversion is done once per second and
// reused: a big log stamps a million messages in a row.
double NowForReceipt() {
  using namespace std::chrono;
  thread_local std::time_t cachedSecond = -1;
  thread_local std::tm cachedLocal{};
  auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  std::time_t second = static_cast<std::time_t>(ms / 1000);
  if (second != cachedSecond) {
    localtime_r(&second, &cachedLocal);
    cachedSecond = second;
  }
  return ostro::platform::DayCountFromLocal(cachedLocal, static_cast<int>(ms % 1000));
}

}  // namespace

// Counts the events in progress; what Clear() frees meanwhile waits for the
// outermost one to return.
class TZRKLogCollector::DispatchScope {
 public:
  explicit DispatchScope(TZRKLogCollector& owner) : FOwner(owner) { ++FOwner.FDispatchDepth; }
  ~DispatchScope() {
    if (--FOwner.FDispatchDepth == 0) FOwner.FPendingFree.clear();
  }

 private:
  TZRKLogCollector& FOwner;
};

TZRKLogCollector::TZRKLogCollector() = default;
TZRKLogCollector::~TZRKLogCollector() = default;

void TZRKLogCollector::Offer(TZRKLogMessage& message) {
  FModified = true;
  // A message keeps its number when offered again (a reload): lines that
  // show it may still be filed under it. After 2^32 messages the count
  // starts over, skipping 0; a look-up never trusts the number alone.
  if (message.Arrival() == 0) {
    if (++FLastArrival == 0) ++FLastArrival;
    message.SetArrival(FLastArrival);
  }
  if (!FIsLoading) {
    message.SetDateTimeReceived(NowForReceipt());
    return;
  }
  // A load stamps a million messages within a second or so: the clock is
  // read for every few hundred of them, which keeps the stamps to well
  // within a millisecond.
  if (FLoadStampAge == 0) FLoadStamp = NowForReceipt();
  FLoadStampAge = (FLoadStampAge + 1) % 256;
  message.SetDateTimeReceived(FLoadStamp);
}

bool TZRKLogCollector::ProcessMessage(std::unique_ptr<TZRKLogMessage>& message) {
  if (!message || FIgnorePackets) return false;
  DispatchScope scope(*this);
  TZRKLogMessage* m = message.get();
  Offer(*m);
  bool kept = false;
  if (FLogged) {
    FMessageList.push_back(std::move(message));
    kept = true;
  }
  RaiseEvents(*m);
  return kept;
}

void TZRKLogCollector::RaiseEvents(TZRKLogMessage& m) {
  if (OnNewMessage) OnNewMessage(*this, m);
  switch (m.MessageType()) {
    case mtControlMessage:
      DoControlMessage(m);
      break;
    case mtDataMessage:
      DoDataMessage(m);
      break;
    case mtFlowMessage:
      DoFlowMessage(m);
      break;
    case mtWatchMessage:
      DoWatchMessage(m);
      break;
    default:
      break;
  }
}

bool TZRKLogCollector::ProcessPacket(const void* data, size_t size) noexcept {
  try {
    auto message = std::make_unique<TZRKLogMessage>(TZRKLogMessage::BlankTag{});
    if (message->DecodeFrom(static_cast<const uint8_t*>(data), size, &FIdentityPool) == 0)
      return false;
    try {
      ProcessMessage(message);
    } catch (...) {
      // A handler's failure costs the console nothing; the message stays
      // where ProcessMessage put it.
    }
    return true;
  } catch (...) {
    return false;
  }
}

void TZRKLogCollector::ReloadQueue() {
  // Each message is accepted again with Logged false (stamped and announced,
  // not added a second time); Logged is true afterwards however this ends.
  struct RestoreLogged {
    bool& logged;
    ~RestoreLogged() { logged = true; }
  } restore{FLogged};
  DispatchScope scope(*this);
  // By index: handlers may add to or clear the list meanwhile.
  for (size_t i = 0; i < FMessageList.size() && !FIgnorePackets; ++i) {
    TZRKLogMessage& m = *FMessageList[i];
    FLogged = false;
    Offer(m);
    RaiseEvents(m);
    FLogged = true;
  }
}

std::unique_ptr<TZRKLogMessage> TZRKLogCollector::TakeAt(size_t index) {
  std::unique_ptr<TZRKLogMessage> out = std::move(FMessageList[index]);
  FMessageList.erase(FMessageList.begin() + static_cast<ptrdiff_t>(index));
  return out;
}

std::unique_ptr<TZRKLogMessage> TZRKLogCollector::RemoveLogMessage(const TZRKLogMessage* message) {
  if (!message) return nullptr;
  for (size_t i = FMessageList.size(); i-- > 0;) {
    if (FMessageList[i].get() == message) {
      FModified = true;
      return TakeAt(i);
    }
  }
  return nullptr;
}

namespace {
void CopyPlace(const TZRKLogMessage& from, TZRKLogMessage& to) {
  to.SetAppName(from.AppName());
  to.SetProcessId(from.ProcessId());
  to.SetThreadId(from.ThreadId());
}

// Index of message in list, or list.size(). Searched from the end: the
// console mostly works on recent messages.
size_t IndexOf(const TZRKLogCollector::TZRKMessageList& list, const TZRKLogMessage* message) {
  if (message)
    for (size_t i = list.size(); i-- > 0;)
      if (list[i].get() == message) return i;
  return list.size();
}
}  // namespace

bool TZRKLogCollector::InsertBeforeLogMessage(const TZRKLogMessage* before,
                                              std::unique_ptr<TZRKLogMessage> message) {
  if (!message) return false;
  std::lock_guard<std::mutex> lock(FLock);
  FModified = true;
  size_t i = IndexOf(FMessageList, before);
  if (i == FMessageList.size()) {
    FMessageList.push_back(std::move(message));
    return false;
  }
  CopyPlace(*FMessageList[i], *message);
  FMessageList.insert(FMessageList.begin() + static_cast<ptrdiff_t>(i), std::move(message));
  return true;
}

bool TZRKLogCollector::InsertAfterLogMessage(const TZRKLogMessage* after,
                                             std::unique_ptr<TZRKLogMessage> message) {
  if (!message) return false;
  std::lock_guard<std::mutex> lock(FLock);
  FModified = true;
  size_t i = IndexOf(FMessageList, after);
  if (i == FMessageList.size()) {
    FMessageList.push_back(std::move(message));
    return false;
  }
  CopyPlace(*FMessageList[i], *message);
  size_t at = i + 1;
  while (at < FMessageList.size() && FMessageList[at]->MessageSubType().Equal(SubtypeComment)) ++at;
  FMessageList.insert(FMessageList.begin() + static_cast<ptrdiff_t>(at), std::move(message));
  return true;
}

void TZRKLogCollector::Clear() {
  if (FDispatchDepth > 0) {
    for (auto& m : FMessageList) FPendingFree.push_back(std::move(m));
    FMessageList.clear();
    return;
  }
  TZRKMessageList().swap(FMessageList);
}

void TZRKLogCollector::SaveToStream(ostro::Stream& stream) const {
  SaveLogStream(stream, FMessageList.size(),
                [this](size_t i) -> const TZRKLogMessage& { return *FMessageList[i]; });
}

void TZRKLogCollector::SaveToFile(const std::string& name) const {
  ostro::SafeFileWrite(name, [this](ostro::Stream& out) { SaveToStream(out); });
}

namespace {
// IsLoading and the cancel request for the time a load runs.
struct LoadingFlags {
  bool& loading;
  bool& cancel;
  LoadingFlags(bool& isLoading, bool& cancelRequested)
      : loading(isLoading), cancel(cancelRequested) {
    loading = true;
    cancel = false;
  }
  ~LoadingFlags() {
    loading = false;
    cancel = false;
  }
};
}  // namespace

// Accepts loaded messages in order, freeing those the list does not keep;
// false when a handler cancelled (the rest are freed).
bool TZRKLogCollector::Replay(TZRKMessageList& messages, int32_t count) {
  FLoadStampAge = 0;
  if (FLogged && !FIgnorePackets) FMessageList.reserve(FMessageList.size() + messages.size());
  int64_t index = 0;
  const bool all = AcceptEach(messages, count, index);
  TZRKMessageList().swap(messages);
  return all;
}

// The messages in order, each with OnLoadingProgress(count, index++); false
// once a handler cancelled. `messages` is emptied (what was not accepted is
// freed) and keeps its room, for the next batch.
bool TZRKLogCollector::AcceptEach(TZRKMessageList& messages, int32_t count, int64_t& index) {
  // Messages lie all over the heap: asking for the ones a few places ahead
  // keeps this loop from waiting on memory for each.
  constexpr size_t kAhead = 16;
  bool all = true;
  for (size_t i = 0; i < messages.size(); ++i) {
    if (i + kAhead < messages.size()) __builtin_prefetch(messages[i + kAhead].get(), 1);
    std::unique_ptr<TZRKLogMessage> message = std::move(messages[i]);
    ProcessMessage(message);
    message.reset();
    DoLoadingProgress(count, static_cast<int32_t>(std::min<int64_t>(index++, INT32_MAX)));
    if (FCancelRequested) {
      all = false;
      break;
    }
  }
  messages.clear();
  return all;
}

TZRKLogCollector::TZRKLogRead TZRKLogCollector::ReadLogStream(ostro::Stream& stream,
                                                              const TZRKLogReadOptions& options,
                                                              TZRKReadControl* control) {
  TZRKLogRead read;
  // Should anything throw, the watcher lets go of the messages before they
  // are freed.
  struct LetGo {
    TZRKReadControl* control;
    bool failed = true;
    ~LetGo() {
      if (failed && control && control->Watch) control->Watch->ReadFailed();
    }
  } letGo{control};
  // A stream that is not a log stream throws here, before anything is read.
  TZRKLogStreamReader reader(stream, options);
  if (!control) {
    reader.ReadAll(read.Messages);
  } else {
    control->Count.store(reader.Count(), std::memory_order_relaxed);
    // Checked after every message, so that a cancel stops the reader at once;
    // the count read is published every few hundred. Batches handed on are
    // larger: each costs the threads that take them a hand-over.
    const unsigned every = control->Handoff ? 2048 : 256;
    unsigned sincePublished = 0;
    size_t told = 0;     // messages the watcher was told of
    int64_t handed = 0;  // messages handed on
    auto publish = [&] {
      control->Read.store(handed + static_cast<int64_t>(read.Messages.size()),
                          std::memory_order_relaxed);
      if (control->Handoff) {
        handed += static_cast<int64_t>(read.Messages.size());
        if (!read.Messages.empty()) control->Handoff->Take(read.Messages);
        read.Messages.clear();
      } else if (control->Watch && told < read.Messages.size()) {
        control->Watch->MessagesRead(read.Messages, told);
        told = read.Messages.size();
      }
    };
    while (!control->Cancel.load(std::memory_order_relaxed)) {
      std::unique_ptr<TZRKLogMessage> message = reader.Next();
      if (!message) break;
      read.Messages.push_back(std::move(message));
      if (++sincePublished == every) {
        sincePublished = 0;
        publish();
      }
    }
    publish();
    read.Cancelled = !reader.AtEnd();
  }
  if (reader.Damaged()) {
    read.Damaged = true;
    read.Error = reader.Error();
    read.Index = reader.Index();
  }
  letGo.failed = false;
  return read;
}

TZRKLogCollector::TZRKLogRead TZRKLogCollector::ReadLogFile(const std::string& name,
                                                            const TZRKLogReadOptions& options,
                                                            TZRKReadControl* control) {
  ostro::FileStream in(name, ostro::FileMode::Read);
  return ReadLogStream(in, options, control);
}

TZRKLogCollector::TZRKLoadResult TZRKLogCollector::AcceptRead(TZRKLogRead& read) {
  if (FIsLoading) throw EZRKLogException("A log stream is already being loaded");
  LoadingFlags loading(FIsLoading, FCancelRequested);
  TZRKLoadResult result;
  TZRKMessageList loaded = std::move(read.Messages);
  read.Messages.clear();
  if (read.Damaged) {
    result.Status = lrDamaged;
    result.Error = read.Error;
    result.Index = read.Index;
    result.Recovered = std::move(loaded);
    return result;
  }
  FModified = false;
  Clear();
  const int32_t count = static_cast<int32_t>(std::min<size_t>(loaded.size(), INT32_MAX));
  if (!Replay(loaded, count) || read.Cancelled) {
    result.Status = lrCancelled;
    return result;
  }
  FIsLoading = false;
  if (OnLoaded) OnLoaded(*this);
  return result;
}

TZRKLogCollector::TZRKLoadResult TZRKLogCollector::LoadFromStream(ostro::Stream& stream) {
  if (FIsLoading) throw EZRKLogException("A log stream is already being loaded");
  TZRKLogRead read;
  {
    LoadingFlags loading(FIsLoading, FCancelRequested);
    read = ReadLogStream(stream, FReadOptions);
  }
  return AcceptRead(read);
}

TZRKLogCollector::TZRKLoadResult TZRKLogCollector::LoadFromFile(const std::string& name) {
  ostro::FileStream in(name, ostro::FileMode::Read);
  return LoadFromStream(in);
}

TZRKLogCollector::TZRKStreamedLoad::TZRKStreamedLoad(TZRKLogCollector& log) : FLog(log) {
  if (FLog.FIsLoading) throw EZRKLogException("A log stream is already being loaded");
  FLog.FIsLoading = true;
  FLog.FCancelRequested = false;
  FLog.FLoadStampAge = 0;
  FLog.FModified = false;
  FLog.Clear();
}

TZRKLogCollector::TZRKStreamedLoad::~TZRKStreamedLoad() {
  if (!FOpen) return;
  FLog.FIsLoading = false;
  FLog.FCancelRequested = false;
}

bool TZRKLogCollector::TZRKStreamedLoad::Accept(TZRKMessageList& batch, int32_t count) {
  if (!FOpen || FLog.FCancelRequested) {
    TZRKMessageList().swap(batch);
    return false;
  }
  return FLog.AcceptEach(batch, count, FAccepted);
}

TZRKLogCollector::TZRKLoadResult TZRKLogCollector::TZRKStreamedLoad::Finish(
    const TZRKLogRead& read) {
  TZRKLoadResult result;
  if (!FOpen) throw EZRKLogException("The load has already ended");
  const bool stopped = FLog.FCancelRequested;
  FOpen = false;
  FLog.FIsLoading = false;
  FLog.FCancelRequested = false;
  if (!stopped && read.Damaged) {
    result.Status = lrDamaged;
    result.Error = read.Error;
    result.Index = read.Index;
    FLog.FModified = true;
  } else if (stopped || read.Cancelled) {
    result.Status = lrCancelled;
  } else if (FLog.OnLoaded) {
    FLog.OnLoaded(FLog);
  }
  return result;
}

bool TZRKLogCollector::KeepRecovered(TZRKLoadResult& result) {
  if (result.Status != lrDamaged) return false;
  if (FIsLoading) throw EZRKLogException("A log stream is already being loaded");
  LoadingFlags loading(FIsLoading, FCancelRequested);
  TZRKMessageList messages = std::move(result.Recovered);
  result.Recovered.clear();
  Clear();
  const int32_t count = static_cast<int32_t>(std::min<size_t>(messages.size(), INT32_MAX));
  const bool all = Replay(messages, count);
  FModified = true;
  return all;
}

void TZRKLogCollector::CancelLoading() {
  if (FIsLoading) FCancelRequested = true;
}

std::u16string TZRKLogCollector::GetName() const {
  throw EZRKLogException("This method must be overriden");
}

void TZRKLogCollector::DoLoadingProgress(int32_t count, int32_t current) {
  if (OnLoadingProgress) OnLoadingProgress(*this, count, current);
}

void TZRKLogCollector::DoDataMessage(TZRKLogMessage& message) {
  if (OnDataMessageReceive) OnDataMessageReceive(*this, message);
}

void TZRKLogCollector::DoWatchMessage(TZRKLogMessage& message) {
  if (OnWatchMessageReceive) OnWatchMessageReceive(*this, message);
}

void TZRKLogCollector::DoFlowMessage(TZRKLogMessage& message) {
  if (OnFlowMessageReceive) OnFlowMessageReceive(*this, message);
}

void TZRKLogCollector::DoControlMessage(TZRKLogMessage& message) {
  if (OnControlMessageReceive) OnControlMessageReceive(*this, message);
}
