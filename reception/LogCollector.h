// The console's receiving end: TZRKLogCollector accepts messages, stamps them
// with the time of receipt, keeps them in order in its owning MessageList and
// raises its events; it also writes and reads the whole list as a log stream
// (the ".lgl" format, logmsg/LogStream.h and logmsg/logfile/LogStreamReader.h).
//
// Everything here runs on the thread that owns the collector (the console's
// user-interface thread); only the two insert operations take the lock.
//
// Event handlers may change the collector: a handler that clears the list
// while a message is being offered does not free that message under the feet
// of the handlers still to come; the messages go once the outermost event
// returns.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Stream.h"
#include "logmsg/LogMessage.h"
#include "logmsg/logfile/LogStreamReader.h"

class TZRKLogCollector {
 public:
  using TZRKMessageList = std::vector<std::unique_ptr<TZRKLogMessage>>;
  // Events get the sender first, as every event of the system does.
  using TZRKMessageEvent = std::function<void(TZRKLogCollector& sender, TZRKLogMessage& message)>;
  using TZRKProgressEvent =
      std::function<void(TZRKLogCollector& sender, int32_t count, int32_t current)>;
  using TZRKNotifyEvent = std::function<void(TZRKLogCollector& sender)>;

  // How a load ended when it did not throw.
  enum TZRKLoadStatus {
    lrLoaded,     // every message was read and replaces the log; OnLoaded was raised
    lrCancelled,  // CancelLoading() was called; see there
    lrDamaged,    // the body is damaged; the log is as it was, see TZRKLoadResult
  };
  struct TZRKLoadResult {
    TZRKLoadStatus Status = lrLoaded;
    // lrDamaged: what is wrong (the texts of logmsg/logfile/LogStreamReader.h)
    // and the index of the message at which reading stopped, which is also
    // the number of messages read before the damage.
    std::string Error;
    int64_t Index = 0;
    // lrDamaged: the messages read before the damage, in order, not (yet)
    // part of the log. KeepRecovered() makes them the log; dropping the result
    // frees them.
    TZRKMessageList Recovered;
  };

  // A log stream read apart from any collector (ReadLogStream), to be made
  // the log by AcceptRead on the collector's thread.
  struct TZRKLogRead {
    // Every message read, in order (up to the damage or the cancel).
    TZRKMessageList Messages;
    // The body is damaged: what is wrong and the index of the message at
    // which reading stopped (the texts of logmsg/logfile/LogStreamReader.h).
    bool Damaged = false;
    std::string Error;
    int64_t Index = 0;
    // The read was stopped through TZRKReadControl::Cancel.
    bool Cancelled = false;
  };
  // Shared by a thread that reads and the one that waits for it.
  struct TZRKReadControl {
    // Set to stop the read after the message being decoded.
    std::atomic<bool> Cancel{false};
    // The header's count (0 until the header was read, and for a body with
    // no count) and the number of messages read so far, updated every few
    // hundred messages.
    std::atomic<int32_t> Count{0};
    std::atomic<int64_t> Read{0};
    // Told of the messages as they are read, on the reading thread: every
    // few hundred, MessagesRead(all, from) with the messages read so far,
    // of which those from index `from` on are new. They stay alive (in the
    // read, then in the read handed back) unless the read fails: ReadFailed
    // is then called before any of them is freed, and returns only once the
    // watcher no longer looks at them.
    class Watcher {
     public:
      virtual ~Watcher() = default;
      virtual void MessagesRead(const TZRKMessageList& all, size_t from) = 0;
      virtual void ReadFailed() noexcept = 0;
    };
    Watcher* Watch = nullptr;
    // Hands the messages on as they are read instead of keeping them: every
    // few hundred, on the reading thread, Take(batch) is given the next ones
    // in order to keep (what it leaves in `batch` is freed). The read handed
    // back then holds no messages, and Watch is not told. An exception of
    // Take ends the read with it.
    class Sink {
     public:
      virtual ~Sink() = default;
      virtual void Take(TZRKMessageList& batch) = 0;
    };
    Sink* Handoff = nullptr;
  };

  TZRKLogCollector();
  virtual ~TZRKLogCollector();
  TZRKLogCollector(const TZRKLogCollector&) = delete;
  TZRKLogCollector& operator=(const TZRKLogCollector&) = delete;

  // Every message accepted while Logged was true, in order of acceptance (or
  // of insertion). The list owns them.
  const TZRKMessageList& MessageList() const { return FMessageList; }

  bool Logged() const { return FLogged; }
  void SetLogged(bool value) { FLogged = value; }
  // When true, every message offered (live or read from a log stream) is
  // dropped: no event, no list entry, no change of Modified.
  bool IgnorePackets() const { return FIgnorePackets; }
  void SetIgnorePackets(bool value) { FIgnorePackets = value; }
  bool IsLoading() const { return FIsLoading; }
  // Set by every accepted message and by the insert and remove operations;
  // cleared when a log stream that passed its header and body checks starts
  // to be read (a stream that fails those checks leaves it as it was).
  bool Modified() const { return FModified; }
  // True when Logged is true and MessageList holds no message.
  bool IsEmpty() const { return FLogged && FMessageList.empty(); }

  TZRKMessageEvent OnControlMessageReceive;
  TZRKMessageEvent OnWatchMessageReceive;
  TZRKMessageEvent OnFlowMessageReceive;
  TZRKMessageEvent OnDataMessageReceive;
  // Raised for every accepted message, before the event of its type.
  TZRKMessageEvent OnNewMessage;
  // Raised after each message read from a log stream: (count, index).
  TZRKProgressEvent OnLoadingProgress;
  // Raised after a log stream was read completely.
  TZRKNotifyEvent OnLoaded;

  // Accepts one message: stamps DateTimeReceived, sets Modified, keeps it in
  // MessageList when Logged (message is then null), raises OnNewMessage and
  // the event of its type. Returns true when the list kept it; otherwise the
  // caller still owns it. A null message or IgnorePackets: nothing happens.
  // Exceptions of event handlers reach the caller.
  virtual bool ProcessMessage(std::unique_ptr<TZRKLogMessage>& message);

  // Decodes one packet (one encoded message) and accepts it. Returns false
  // when the bytes are not a message (nothing else happens), true when it was
  // decoded and offered, whatever the handlers did: their exceptions are
  // swallowed here. Never throws.
  bool ProcessPacket(const void* data, size_t size) noexcept;

  // Offers every message of the list again, in order, without adding it
  // twice: new DateTimeReceived, Modified set, all events. Logged is true
  // afterwards.
  void ReloadQueue();

  // Takes the message out of the list without freeing it; null when it is not
  // there.
  std::unique_ptr<TZRKLogMessage> RemoveLogMessage(const TZRKLogMessage* message);

  // Puts a message made by the console in front of `before`, copying its
  // AppName, ProcessId and ThreadId. The list owns the message in any case:
  // when `before` is not in the list the message is appended unchanged and
  // false is returned.
  bool InsertBeforeLogMessage(const TZRKLogMessage* before,
                              std::unique_ptr<TZRKLogMessage> message);
  // Puts a message after `after` and after the comments that already follow
  // it, copying its AppName, ProcessId and ThreadId. Same rule as above when
  // `after` is not in the list.
  bool InsertAfterLogMessage(const TZRKLogMessage* after, std::unique_ptr<TZRKLogMessage> message);

  // Empties the list, freeing its messages.
  void Clear();

  // Writes the list as a log stream; changes neither Modified nor the list.
  // Failures: EZRKLogException "Message write error".
  void SaveToStream(ostro::Stream& stream) const;
  // Writes through the safe file save (foundation/SafeFileWrite.h): the file
  // is either the old one or the whole new log, also when the process is
  // killed or the disk fills up meanwhile. Failures to create or write the
  // file are ostro::StreamError naming the file and the cause
  // ("Cannot write /path/x.lgl: No space left on device").
  void SaveToFile(const std::string& name) const;

  // Reads a log stream from the stream's position (a ".lgl" file, or a file
  // of the producers' binary layout) and, when it is sound, replaces the list
  // with its messages, each accepted as if it had just arrived (events,
  // OnLoadingProgress after each, OnLoaded at the end), Modified being
  // cleared first. The messages are read into a list of their own first, so
  // nothing changes until the whole body has been read:
  // - a stream that is not a log stream throws "Corrupted log stream";
  //   a file that cannot be opened throws ostro::StreamError;
  // - a damaged body (see LogStreamReader.h) returns lrDamaged with the
  //   messages read before the damage in Recovered; the log, Modified and the
  //   events are untouched. The caller decides whether to keep them.
  // IsLoading is true throughout, false again however the load ends.
  TZRKLoadResult LoadFromStream(ostro::Stream& stream);
  TZRKLoadResult LoadFromFile(const std::string& name);
  // LoadFromStream in two steps, so that the reading can run on another
  // thread while the collector's thread goes on with its events:
  // ReadLogStream touches no collector (it may run on any thread; it throws
  // as LoadFromStream does); AcceptRead, on the collector's thread, then does
  // what LoadFromStream does with what was read: the same events in the same
  // order and the same result. A read stopped through control->Cancel is
  // accepted as a load cancelled after its last message: those messages
  // replace the log, no OnLoaded, lrCancelled. A damaged read gives lrDamaged
  // with the messages in Recovered. `read` is emptied in any case.
  static TZRKLogRead ReadLogStream(ostro::Stream& stream, const TZRKLogReadOptions& options,
                                   TZRKReadControl* control = nullptr);
  static TZRKLogRead ReadLogFile(const std::string& name, const TZRKLogReadOptions& options,
                                 TZRKReadControl* control = nullptr);
  TZRKLoadResult AcceptRead(TZRKLogRead& read);
  const TZRKLogReadOptions& ReadOptions() const { return FReadOptions; }

  // A load whose messages are accepted while the stream is still being
  // read on another thread (ReadLogStream with a TZRKReadControl::Handoff):
  // the batches are accepted as they come, each message as if it had just
  // arrived, so the log fills as the file is read. Made on the collector's
  // thread; it throws "A log stream is already being loaded" when a load
  // runs. From then until it goes IsLoading is true; Modified is cleared
  // and the list emptied at once, as a load does before its first message.
  // Live messages accepted meanwhile take their places among the file's.
  class TZRKStreamedLoad {
   public:
    explicit TZRKStreamedLoad(TZRKLogCollector& log);
    ~TZRKStreamedLoad();
    TZRKStreamedLoad(const TZRKStreamedLoad&) = delete;
    TZRKStreamedLoad& operator=(const TZRKStreamedLoad&) = delete;
    // Accepts the next messages in order, with OnLoadingProgress after each
    // (`count`: how many the whole file holds, 0 when unknown). Returns
    // false once CancelLoading() was called: the rest of the batch is then
    // freed, and so is every later batch. `batch` is emptied in any case; it
    // keeps its room while the load is open, so that it can carry another
    // batch.
    bool Accept(TZRKMessageList& batch, int32_t count);
    // The number of messages of the file accepted so far.
    int64_t Accepted() const { return FAccepted; }
    // Ends the load the way the read ended (its Messages are not looked at):
    // - stopped by CancelLoading(), or a read that was cancelled: lrCancelled,
    //   what was accepted stays;
    // - otherwise a damaged read: lrDamaged with the read's Error and Index; the messages
    //   before the damage stay and Modified is set, so that the partial log
    //   is never taken for the file. Recovered is empty;
    // - otherwise lrLoaded, and OnLoaded is raised once IsLoading is false.
    // Called once; IsLoading is false afterwards.
    TZRKLoadResult Finish(const TZRKLogRead& read);

   private:
    TZRKLogCollector& FLog;
    bool FOpen = true;
    int64_t FAccepted = 0;
  };

  // Replaces the list with the messages a damaged load recovered, accepted as
  // a load accepts them (OnLoadingProgress counts them; no OnLoaded: the
  // file was not read completely). Modified is true afterwards, so that a
  // caller never takes the partial log for the file: a console keeps its file
  // name unset for it. Returns false when CancelLoading() stopped it; the
  // result's Recovered is empty afterwards in any case. A result that is not
  // lrDamaged changes nothing (false).
  bool KeepRecovered(TZRKLoadResult& result);

  // How log streams are read: streamed by default; see TZRKLogReadOptions.
  void SetReadOptions(const TZRKLogReadOptions& options) { FReadOptions = options; }

  // Asks a running load to stop: it ends after the message being read (the
  // one whose events or OnLoadingProgress are running now), keeps the
  // messages read so far, raises no OnLoaded and returns lrCancelled. Meant
  // for OnLoadingProgress handlers; does nothing when no load runs.
  void CancelLoading();

  // The transport's type name; the base class has none and throws
  // EZRKLogException "This method must be overriden".
  virtual std::u16string GetName() const;

 protected:
  // Each raises the event of the same name when one is attached.
  virtual void DoLoadingProgress(int32_t count, int32_t current);
  virtual void DoDataMessage(TZRKLogMessage& message);
  virtual void DoWatchMessage(TZRKLogMessage& message);
  virtual void DoFlowMessage(TZRKLogMessage& message);
  virtual void DoControlMessage(TZRKLogMessage& message);

 private:
  class DispatchScope;
  void Offer(TZRKLogMessage& message);
  void RaiseEvents(TZRKLogMessage& message);
  bool Replay(TZRKMessageList& messages, int32_t count);
  bool AcceptEach(TZRKMessageList& messages, int32_t count, int64_t& index);
  std::unique_ptr<TZRKLogMessage> TakeAt(size_t index);

  TZRKMessageList FMessageList;
  std::mutex FLock;  // guards the two insert operations
  bool FLogged = false;
  bool FIgnorePackets = false;
  bool FIsLoading = false;
  bool FModified = false;
  bool FCancelRequested = false;
  // While loading: the receipt time, read again every few hundred messages.
  double FLoadStamp = 0;
  unsigned FLoadStampAge = 0;
  // The arrival number of the last message taken (see
  // TZRKLogMessage::Arrival).
  uint32_t FLastArrival = 0;
  int FDispatchDepth = 0;
  // Messages cleared while an event was running; freed when it returns.
  TZRKMessageList FPendingFree;
  TZRKLogMessage::IdentityPool FIdentityPool;
  TZRKLogReadOptions FReadOptions;
};
