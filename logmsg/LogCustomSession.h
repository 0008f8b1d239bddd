// The producer's session: the operations a program calls to log.
//
// Every operation builds one TZRKLogMessage on the calling thread (its title,
// type, subtype, level and data fixed per operation), checks it against the
// session's allow level and filter, and hands it to the session's transport,
// which sends it on a thread of its own. Each operation exists with a leading
// level argument and without one (then DefaultLogLevel is used), except where
// noted. The result is true when the transport took the message; false when
// the level, the filter or the transport dropped it. Operations throw only
// where they say so (unreadable files, bad windows, bad bitmaps): the message
// is then not built.
//
// Sessions keep no lock: any thread may call any operation. The levels and
// the Filtered switch may be changed from any thread at any time (each
// message sees either the old or the new setting); OnFilterMessage is meant
// to be set up before the session is shared between threads.
#pragma once

#include "logmsg/RequiresCxx20.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Guid.h"
#include "foundation/Stream.h"
#include "logmsg/Bitmap.h"
#include "logmsg/Geometry.h"
#include "logmsg/ImageList.h"
#include "logmsg/LogFormat.h"
#include "logmsg/LogLevel.h"
#include "logmsg/LogMessage.h"
#include "logmsg/LogTransport.h"
#include "logmsg/Published.h"
#include "logmsg/RegionalFormats.h"
#include "logmsg/TextArg.h"

class TZRKLogManager;

// A metafile kept in its file form (we have no metafile drawing); the bytes
// are sent as they are.
struct TZRKMetafile {
  std::vector<uint8_t> Bytes;
};

// A window of the X server (its XID); 0 stands for the whole screen.
using TZRKWindowHandle = uint64_t;

#define ZRK_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))

class TZRKLogCustomSession {
 public:
  using Text = const TZRKTextArg&;
  using Level = const TZRKLogLevel&;
  // Asked about each message when Filtered is true; setting filtered to true
  // drops the message.
  using FilterMessageEvent =
      std::function<void(TZRKLogCustomSession* sender, TZRKLogMessage& message, bool& filtered)>;

  // Switches the transport on. The owner may be null (a session made by hand).
  TZRKLogCustomSession(TZRKLogManager* owner, std::u16string name, TZRKLogTransportPtr transport);
  // Switches the transport off and drops the reference to it.
  virtual ~TZRKLogCustomSession();
  TZRKLogCustomSession(const TZRKLogCustomSession&) = delete;
  TZRKLogCustomSession& operator=(const TZRKLogCustomSession&) = delete;

  // The type name the class is registered under; the base throws
  // EZRKLogException "This method must be overriden".
  virtual std::u16string GetName() const;

  const std::u16string& Name() const { return FName; }
  TZRKLogManager* Owner() const { return FOwner; }
  const TZRKLogTransportPtr& Transport() const { return FTransport; }

  // Never null; levels are not owned and must outlive the session.
  const TZRKLogLevel& DefaultLogLevel() const {
    return *FDefaultLogLevel.load(std::memory_order_acquire);
  }
  void SetDefaultLogLevel(const TZRKLogLevel& level) {
    FDefaultLogLevel.store(&level, std::memory_order_release);
  }
  const TZRKLogLevel& AllowLogLevel() const {
    return *FAllowLogLevel.load(std::memory_order_acquire);
  }
  void SetAllowLogLevel(const TZRKLogLevel& level) {
    FAllowLogLevel.store(&level, std::memory_order_release);
  }

  bool Filtered() const { return FFiltered.load(std::memory_order_acquire); }
  void SetFiltered(bool value) { FFiltered.store(value, std::memory_order_release); }
  FilterMessageEvent OnFilterMessage;

  // The colour of the next message built (then reset to 0).
  uint32_t BackgroundColor() const { return FPendingColor.load(std::memory_order_relaxed); }
  virtual void SetBackgroundColor(uint32_t color);

  // What became of the messages, for transports with a queue (all of this
  // library's; see LogCustomTransport.h). Flush waits until every message
  // the transport took before the call has been delivered or dropped (zero
  // time-out: no limit); true when that happened, and for a transport without
  // a queue. The counts are 0 for a transport without a queue.
  bool Flush(std::chrono::milliseconds timeout = std::chrono::milliseconds(0)) const;
  uint64_t DeliveredCount() const;
  uint64_t DroppedCount() const;
  // The time the transport is given at program exit to deliver what it holds
  // (its "ExitTimeout" parameter); 0 for a transport without a queue.
  std::chrono::milliseconds ExitTimeout() const;
  void SetExitTimeout(std::chrono::milliseconds timeout);

  // Identity copied into each message.
  const std::u16string& UserName() const { return FUserName; }
  const std::u16string& ComputerName() const { return FComputerName; }
  const std::u16string& AppName() const { return FAppName; }
  uint32_t ProcessId() const { return FProcessId; }

  // ---- The building blocks every operation ends in.
  // The stream's whole content, from its first byte, becomes the data.
  bool SendCustomStream(Level level, Text name, Text value, ostro::Stream* stream,
                        TZRKLogMessageType type, const ostro::Guid& subtype);
  bool SendCustomStream(Text name, Text value, ostro::Stream* stream, TZRKLogMessageType type,
                        const ostro::Guid& subtype) {
    return SendCustomStream(DefaultLogLevel(), name, value, stream, type, subtype);
  }
  bool SendCustomString(Level level, Text name, Text value, TZRKLogMessageType type,
                        const ostro::Guid& subtype);
  bool SendCustomString(Text name, Text value, TZRKLogMessageType type,
                        const ostro::Guid& subtype) {
    return SendCustomString(DefaultLogLevel(), name, value, type, subtype);
  }
  // The file's whole content becomes the data. A file that cannot be opened
  // throws ostro::StreamError (when the level lets the message through).
  bool SendCustomFile(Level level, Text name, Text value, const std::string& fileName,
                      TZRKLogMessageType type, const ostro::Guid& subtype);
  bool SendCustomFile(Text name, Text value, const std::string& fileName, TZRKLogMessageType type,
                      const ostro::Guid& subtype) {
    return SendCustomFile(DefaultLogLevel(), name, value, fileName, type, subtype);
  }
  // The bytes become the data.
  bool SendCustomData(Level level, Text name, Text value, const void* data, size_t size,
                      TZRKLogMessageType type, const ostro::Guid& subtype);

  // ---- Flow (type flow). The console pairs enter and leave by name.
  bool EnterMethod(Level level, Text name);
  bool EnterMethod(Text name) { return EnterMethod(DefaultLogLevel(), name); }
  bool LeaveMethod(Level level, Text name);
  bool LeaveMethod(Text name) { return LeaveMethod(DefaultLogLevel(), name); }
  bool EnterProcess(Level level, Text name);
  bool EnterProcess(Text name) { return EnterProcess(DefaultLogLevel(), name); }
  bool LeaveProcess(Level level, Text name);
  bool LeaveProcess(Text name) { return LeaveProcess(DefaultLogLevel(), name); }
  bool EnterThread(Level level, Text name);
  bool EnterThread(Text name) { return EnterThread(DefaultLogLevel(), name); }
  bool LeaveThread(Level level, Text name);
  bool LeaveThread(Text name) { return LeaveThread(DefaultLogLevel(), name); }
  bool TouchCounter(Text name);
  bool ReleaseCounter(Text name);
  bool TimeMark(Level level, Text name);
  bool TimeMark(Text name) { return TimeMark(DefaultLogLevel(), name); }
  bool CreateCounter(Level level, Text name);
  bool CreateCounter(Text name) { return CreateCounter(DefaultLogLevel(), name); }
  bool DeleteCounter(Level level, Text name);
  bool DeleteCounter(Text name) { return DeleteCounter(DefaultLogLevel(), name); }
  bool IncCounter(Level level, Text name, int32_t delta);
  bool IncCounter(Text name, int32_t delta) { return IncCounter(DefaultLogLevel(), name, delta); }
  bool DecCounter(Level level, Text name, int32_t delta);
  bool DecCounter(Text name, int32_t delta) { return DecCounter(DefaultLogLevel(), name, delta); }

  // ---- Control (type control, DefaultLogLevel).
  bool SendSeparator();
  bool ClearLog();
  bool ClearWatch();
  bool ClearCallStack();

  // ---- Values (type data; the Watch twins send type watch).
  bool SendString(Level level, Text name, Text value);
  bool SendString(Text name, Text value) { return SendString(DefaultLogLevel(), name, value); }
  bool WatchString(Level level, Text name, Text value);
  bool WatchString(Text name, Text value) { return WatchString(DefaultLogLevel(), name, value); }
  // printf-style format; the text is read as UTF-8.
  bool SendFormatString(Level level, Text name, const char* format, ...) ZRK_PRINTF_FORMAT(4, 5);
  bool SendFormatString(Text name, const char* format, ...) ZRK_PRINTF_FORMAT(3, 4);
  bool WatchFormatString(Level level, Text name, const char* format, ...) ZRK_PRINTF_FORMAT(4, 5);
  bool WatchFormatString(Text name, const char* format, ...) ZRK_PRINTF_FORMAT(3, 4);
  // std::format-style: "{}" fields, checked against the arguments when the
  // program is compiled (LogFormat.h). The text is formatted only when the
  // level lets the message through.
  template <typename... Args>
  bool SendFormat(Level level, Text name, TZRKFormatString<Args...> format, const Args&... args) {
    return SendCustomFormat(level, name, mtDataMessage, SubtypeString, format, args...);
  }
  template <typename... Args>
  bool SendFormat(Text name, TZRKFormatString<Args...> format, const Args&... args) {
    return SendCustomFormat(DefaultLogLevel(), name, mtDataMessage, SubtypeString, format, args...);
  }
  template <typename... Args>
  bool WatchFormat(Level level, Text name, TZRKFormatString<Args...> format, const Args&... args) {
    return SendCustomFormat(level, name, mtWatchMessage, SubtypeString, format, args...);
  }
  template <typename... Args>
  bool WatchFormat(Text name, TZRKFormatString<Args...> format, const Args&... args) {
    return SendCustomFormat(DefaultLogLevel(), name, mtWatchMessage, SubtypeString, format,
                            args...);
  }
  // The building block of the above, with any type and subtype.
  template <typename... Args>
  bool SendCustomFormat(Level level, Text name, TZRKLogMessageType type, const ostro::Guid& subtype,
                        TZRKFormatString<Args...> format, const Args&... args) {
    if (!IsAllowed(level)) return false;
    const ostro::logfmt::Arg list[sizeof...(Args) + 1] = {ostro::logfmt::MakeArg(args)...,
                                                          {ostro::logfmt::ArgKind::Bool, {}}};
    return DeliverFormatted(level, name.View(), format.Text(), list, sizeof...(Args), type,
                            subtype);
  }
  bool SendInteger(Level level, Text name, int32_t value);
  bool SendInteger(Text name, int32_t value) { return SendInteger(DefaultLogLevel(), name, value); }
  bool WatchInteger(Level level, Text name, int32_t value);
  bool WatchInteger(Text name, int32_t value) {
    return WatchInteger(DefaultLogLevel(), name, value);
  }
  bool SendFloat(Level level, Text name, double value);
  bool SendFloat(Text name, double value) { return SendFloat(DefaultLogLevel(), name, value); }
  bool WatchFloat(Level level, Text name, double value);
  bool WatchFloat(Text name, double value) { return WatchFloat(DefaultLogLevel(), name, value); }
  bool SendCurrency(Level level, Text name, ostro::regional::Currency value);
  bool SendCurrency(Text name, ostro::regional::Currency value) {
    return SendCurrency(DefaultLogLevel(), name, value);
  }
  // Sent with the number subtype.
  bool WatchCurrency(Level level, Text name, ostro::regional::Currency value);
  bool WatchCurrency(Text name, ostro::regional::Currency value) {
    return WatchCurrency(DefaultLogLevel(), name, value);
  }
  // Dates and times are day counts (platform/Clock.h).
  bool SendDate(Level level, Text name, double value);
  bool SendDate(Text name, double value) { return SendDate(DefaultLogLevel(), name, value); }
  bool WatchDate(Level level, Text name, double value);
  bool WatchDate(Text name, double value) { return WatchDate(DefaultLogLevel(), name, value); }
  bool SendTime(Level level, Text name, double value);
  bool SendTime(Text name, double value) { return SendTime(DefaultLogLevel(), name, value); }
  bool WatchTime(Level level, Text name, double value);
  bool WatchTime(Text name, double value) { return WatchTime(DefaultLogLevel(), name, value); }
  bool SendDateTime(Level level, Text name, double value);
  bool SendDateTime(Text name, double value) {
    return SendDateTime(DefaultLogLevel(), name, value);
  }
  bool WatchDateTime(Level level, Text name, double value);
  bool WatchDateTime(Text name, double value) {
    return WatchDateTime(DefaultLogLevel(), name, value);
  }
  // Template so that a string or a pointer argument never lands here.
  template <std::same_as<bool> B>
  bool SendBoolean(Level level, Text name, B value) {
    return DoSendBoolean(level, name, value, mtDataMessage);
  }
  template <std::same_as<bool> B>
  bool SendBoolean(Text name, B value) {
    return DoSendBoolean(DefaultLogLevel(), name, value, mtDataMessage);
  }
  template <std::same_as<bool> B>
  bool WatchBoolean(Level level, Text name, B value) {
    return DoSendBoolean(level, name, value, mtWatchMessage);
  }
  template <std::same_as<bool> B>
  bool WatchBoolean(Text name, B value) {
    return DoSendBoolean(DefaultLogLevel(), name, value, mtWatchMessage);
  }
  bool SendEnum(Level level, Text name, const TZRKEnumType& type, int64_t value);
  bool SendEnum(Text name, const TZRKEnumType& type, int64_t value) {
    return SendEnum(DefaultLogLevel(), name, type, value);
  }
  // Bit n of the value stands for the n-th identifier of the element type.
  bool SendSet(Level level, Text name, const TZRKEnumType& elementType, uint64_t value);
  bool SendSet(Text name, const TZRKEnumType& elementType, uint64_t value) {
    return SendSet(DefaultLogLevel(), name, elementType, value);
  }
  // "$" and at least 8 upper-case hex digits (16 for a pointer above 32 bits).
  bool SendPointer(Level level, Text name, const void* value);
  bool SendPointer(Text name, const void* value) {
    return SendPointer(DefaultLogLevel(), name, value);
  }
  bool SendPoint(Level level, Text name, TZRKPoint value);
  bool SendPoint(Text name, TZRKPoint value) { return SendPoint(DefaultLogLevel(), name, value); }
  bool SendRect(Level level, Text name, const TZRKRect& value);
  bool SendRect(Text name, const TZRKRect& value) {
    return SendRect(DefaultLogLevel(), name, value);
  }
  bool SendHResult(Level level, Text name, uint32_t hresult);
  bool SendHResult(Text name, uint32_t hresult) {
    return SendHResult(DefaultLogLevel(), name, hresult);
  }
  // The C library's text for the code; without a code, for errno as it was
  // when the operation was called.
  bool SendLastOSError(Level level, Text name, int code);
  bool SendLastOSError(Text name, int code) {
    return SendLastOSError(DefaultLogLevel(), name, code);
  }
  bool SendLastOSError(Level level, Text name);
  bool SendLastOSError(Text name);
  bool SendError(Text text);
  bool SendFatal(Text text);
  bool SendWarning(Text text);
  // The title's name is the exception's class name (EZRKLogException,
  // std::runtime_error ...), the value its what().
  bool SendException(const std::exception& e);
  bool SendComment(Level level, Text text);
  bool SendComment(Text text) { return SendComment(DefaultLogLevel(), text); }
  bool SendWindowMessage(Level level, uint32_t message, int64_t wParam = 0, int64_t lParam = 0);
  bool SendWindowMessage(uint32_t message, int64_t wParam = 0, int64_t lParam = 0) {
    return SendWindowMessage(DefaultLogLevel(), message, wParam, lParam);
  }
  bool SendAssigned(Level level, Text name, const void* pointer);
  bool SendAssigned(Text name, const void* pointer) {
    return SendAssigned(DefaultLogLevel(), name, pointer);
  }
  // The property's current value by its kind; false (nothing sent) when the
  // object has no such property or it is of another kind.
  bool SendProperty(Level level, Text name, const IZRKPublished& object, Text propertyName);
  bool SendProperty(Text name, const IZRKPublished& object, Text propertyName) {
    return SendProperty(DefaultLogLevel(), name, object, propertyName);
  }

  // SendIf: the value through its typed operation when the condition holds.
  bool SendIf(Level level, Text name, bool condition, Text value);
  bool SendIf(Text name, bool condition, Text value) {
    return SendIf(DefaultLogLevel(), name, condition, value);
  }
  bool SendIf(Level level, Text name, bool condition, int32_t value);
  bool SendIf(Text name, bool condition, int32_t value) {
    return SendIf(DefaultLogLevel(), name, condition, value);
  }
  bool SendIf(Level level, Text name, bool condition, double value);
  bool SendIf(Text name, bool condition, double value) {
    return SendIf(DefaultLogLevel(), name, condition, value);
  }
  template <std::same_as<bool> B>
  bool SendIf(Level level, Text name, bool condition, B value) {
    return condition && DoSendBoolean(level, name, value, mtDataMessage);
  }
  template <std::same_as<bool> B>
  bool SendIf(Text name, bool condition, B value) {
    return SendIf(DefaultLogLevel(), name, condition, value);
  }
  bool SendIf(Level level, Text name, bool condition, const IZRKPublished* value);
  bool SendIf(Text name, bool condition, const IZRKPublished* value) {
    return SendIf(DefaultLogLevel(), name, condition, value);
  }
  // SendIfThen: one of the two values through its typed operation.
  bool SendIfThen(Level level, Text name, bool condition, Text ifTrue, Text ifFalse);
  bool SendIfThen(Text name, bool condition, Text ifTrue, Text ifFalse) {
    return SendIfThen(DefaultLogLevel(), name, condition, ifTrue, ifFalse);
  }
  bool SendIfThen(Level level, Text name, bool condition, int32_t ifTrue, int32_t ifFalse);
  bool SendIfThen(Text name, bool condition, int32_t ifTrue, int32_t ifFalse) {
    return SendIfThen(DefaultLogLevel(), name, condition, ifTrue, ifFalse);
  }
  bool SendIfThen(Level level, Text name, bool condition, double ifTrue, double ifFalse);
  bool SendIfThen(Text name, bool condition, double ifTrue, double ifFalse) {
    return SendIfThen(DefaultLogLevel(), name, condition, ifTrue, ifFalse);
  }
  template <std::same_as<bool> B>
  bool SendIfThen(Level level, Text name, bool condition, B ifTrue, B ifFalse) {
    return DoSendBoolean(level, name, condition ? ifTrue : ifFalse, mtDataMessage);
  }
  template <std::same_as<bool> B>
  bool SendIfThen(Text name, bool condition, B ifTrue, B ifFalse) {
    return SendIfThen(DefaultLogLevel(), name, condition, ifTrue, ifFalse);
  }
  bool SendIfThen(Level level, Text name, bool condition, const IZRKPublished* ifTrue,
                  const IZRKPublished* ifFalse);
  bool SendIfThen(Text name, bool condition, const IZRKPublished* ifTrue,
                  const IZRKPublished* ifFalse) {
    return SendIfThen(DefaultLogLevel(), name, condition, ifTrue, ifFalse);
  }

  // ---- Data (type data, the payload in the message's Storage).
  bool SendBinaryData(Level level, Text name, const void* buffer, size_t size);
  bool SendBinaryData(Text name, const void* buffer, size_t size) {
    return SendBinaryData(DefaultLogLevel(), name, buffer, size);
  }
  bool SendBitmap(Level level, Text name, const TZRKBitmap& bitmap);
  bool SendBitmap(Text name, const TZRKBitmap& bitmap) {
    return SendBitmap(DefaultLogLevel(), name, bitmap);
  }
  bool SendBitmapFile(Level level, Text name, const std::string& fileName);
  bool SendBitmapFile(Text name, const std::string& fileName) {
    return SendBitmapFile(DefaultLogLevel(), name, fileName);
  }
  bool SendBitmapStream(Level level, Text name, ostro::Stream& stream);
  bool SendBitmapStream(Text name, ostro::Stream& stream) {
    return SendBitmapStream(DefaultLogLevel(), name, stream);
  }
  // Icons are bitmaps of at most 256 pixels on a side, sent as an ICO file.
  bool SendIcon(Level level, Text name, const TZRKBitmap& icon);
  bool SendIcon(Text name, const TZRKBitmap& icon) {
    return SendIcon(DefaultLogLevel(), name, icon);
  }
  bool SendIconFile(Level level, Text name, const std::string& fileName);
  bool SendIconFile(Text name, const std::string& fileName) {
    return SendIconFile(DefaultLogLevel(), name, fileName);
  }
  bool SendIconStream(Level level, Text name, ostro::Stream& stream);
  bool SendIconStream(Text name, ostro::Stream& stream) {
    return SendIconStream(DefaultLogLevel(), name, stream);
  }
  bool SendMetafile(Level level, Text name, const TZRKMetafile& metafile);
  bool SendMetafile(Text name, const TZRKMetafile& metafile) {
    return SendMetafile(DefaultLogLevel(), name, metafile);
  }
  bool SendMetafileFile(Level level, Text name, const std::string& fileName);
  bool SendMetafileFile(Text name, const std::string& fileName) {
    return SendMetafileFile(DefaultLogLevel(), name, fileName);
  }
  bool SendMetafileStream(Level level, Text name, ostro::Stream& stream);
  bool SendMetafileStream(Text name, ostro::Stream& stream) {
    return SendMetafileStream(DefaultLogLevel(), name, stream);
  }
  // A canvas and a device context are both drawing surfaces: our bitmap.
  // SendCanvas copies the rectangle; SendHDC copies a bitmap of the
  // rectangle's size from the rectangle's top-left corner. Both the same here.
  bool SendCanvas(Level level, Text name, const TZRKBitmap& canvas, const TZRKRect& rect);
  bool SendCanvas(Text name, const TZRKBitmap& canvas, const TZRKRect& rect) {
    return SendCanvas(DefaultLogLevel(), name, canvas, rect);
  }
  bool SendHDC(Level level, Text name, const TZRKBitmap& dc, const TZRKRect& rect);
  bool SendHDC(Text name, const TZRKBitmap& dc, const TZRKRect& rect) {
    return SendHDC(DefaultLogLevel(), name, dc, rect);
  }
  // The window (with its border) or, for 0, the whole screen, from the X
  // server. Throws ostro::platform::XDisplayError when there is no X server or
  // the window is not a visible window.
  bool SendScreenShot(Level level, Text name, TZRKWindowHandle window);
  bool SendScreenShot(Text name, TZRKWindowHandle window) {
    return SendScreenShot(DefaultLogLevel(), name, window);
  }
  bool SendDesktopScreenshot(Level level);
  bool SendDesktopScreenshot() { return SendDesktopScreenshot(DefaultLogLevel()); }
  bool SendHtml(Level level, Text name, Text html);
  bool SendHtml(Text name, Text html) { return SendHtml(DefaultLogLevel(), name, html); }
  bool SendHtmlFile(Level level, Text name, const std::string& fileName);
  bool SendHtmlFile(Text name, const std::string& fileName) {
    return SendHtmlFile(DefaultLogLevel(), name, fileName);
  }
  bool SendHtmlStream(Level level, Text name, ostro::Stream& stream);
  bool SendHtmlStream(Text name, ostro::Stream& stream) {
    return SendHtmlStream(DefaultLogLevel(), name, stream);
  }
  bool SendSourceCode(Level level, Text name, Text source, Text scheme);
  bool SendSourceCode(Text name, Text source, Text scheme) {
    return SendSourceCode(DefaultLogLevel(), name, source, scheme);
  }
  bool SendSourceCodeFile(Level level, Text name, const std::string& fileName, Text scheme);
  bool SendSourceCodeFile(Text name, const std::string& fileName, Text scheme) {
    return SendSourceCodeFile(DefaultLogLevel(), name, fileName, scheme);
  }
  bool SendSourceCodeStream(Level level, Text name, ostro::Stream& stream, Text scheme);
  bool SendSourceCodeStream(Text name, ostro::Stream& stream, Text scheme) {
    return SendSourceCodeStream(DefaultLogLevel(), name, stream, scheme);
  }
  bool SendSql(Level level, Text name, Text sql);
  bool SendSql(Text name, Text sql) { return SendSql(DefaultLogLevel(), name, sql); }
  bool SendStringList(Level level, Text name, const std::vector<std::u16string>& lines);
  bool SendStringList(Text name, const std::vector<std::u16string>& lines) {
    return SendStringList(DefaultLogLevel(), name, lines);
  }
  bool SendComponentAsText(Level level, Text name, const IZRKPublished& component);
  bool SendComponentAsText(Text name, const IZRKPublished& component) {
    return SendComponentAsText(DefaultLogLevel(), name, component);
  }
  // Nothing is sent for a missing list.
  bool SendImageList(Level level, Text name, const TZRKImageList* list, int32_t fromIndex = 0,
                     int32_t toIndex = INT32_MAX);
  bool SendImageList(Text name, const TZRKImageList* list, int32_t fromIndex = 0,
                     int32_t toIndex = INT32_MAX) {
    return SendImageList(DefaultLogLevel(), name, list, fromIndex, toIndex);
  }
  // Nothing is sent for a missing object.
  bool SendObject(Level level, Text name, const IZRKPublished* object);
  bool SendObject(Text name, const IZRKPublished* object) {
    return SendObject(DefaultLogLevel(), name, object);
  }
  bool SendHeapStatus(Level level, Text name);
  bool SendHeapStatus(Text name) { return SendHeapStatus(DefaultLogLevel(), name); }
  // Throws ostro::platform::XDisplayError like SendScreenShot.
  bool SendWindowInfo(Level level, Text name, TZRKWindowHandle window);
  bool SendWindowInfo(Text name, TZRKWindowHandle window) {
    return SendWindowInfo(DefaultLogLevel(), name, window);
  }
  bool SendSystemInformation(Level level);
  bool SendSystemInformation() { return SendSystemInformation(DefaultLogLevel()); }

 protected:
  // Raises OnFilterMessage; filtered starts false.
  virtual void DoFilterMessage(TZRKLogMessage& message, bool& filtered);
  // A new message with the session's identity and the current time.
  virtual std::unique_ptr<TZRKLogMessage> CreateMessage();
  virtual void FreeMessage(std::unique_ptr<TZRKLogMessage>& message) { message.reset(); }

  // Whether a message of this level would be built at all.
  bool IsAllowed(const TZRKLogLevel& level) const {
    return FAllowLogLevel.load(std::memory_order_acquire)->IsAllow(&level);
  }
  // The steps after the level check: build, colour, filter, hand over.
  bool Deliver(const TZRKLogLevel& level, std::u16string_view name, std::u16string_view value,
               const void* data, size_t size, TZRKLogMessageType type, const ostro::Guid& subtype);

 private:
  friend class TZRKMethodScope;

  // The leave of a scope whose enter was taken: sent whatever the allow level
  // is now, never throws.
  void LeaveAfterEnter(const TZRKLogLevel& level, std::u16string_view name) noexcept;
  bool DeliverFormatted(const TZRKLogLevel& level, std::u16string_view name,
                        std::string_view format, const ostro::logfmt::Arg* args, size_t count,
                        TZRKLogMessageType type, const ostro::Guid& subtype);
  bool DoSendBoolean(Level level, Text name, bool value, TZRKLogMessageType type);
  bool Flow(Level level, std::u16string_view what, Text name, const ostro::Guid& subtype);
  bool SendFileAsIs(Level level, std::u16string_view name, std::u16string_view value,
                    const std::string& fileName, const ostro::Guid& subtype);
  bool SendStreamAsIs(Level level, std::u16string_view name, std::u16string_view value,
                      ostro::Stream& stream, const ostro::Guid& subtype);

  TZRKLogManager* FOwner;
  std::u16string FName;
  TZRKLogTransportPtr FTransport;
  std::atomic<const TZRKLogLevel*> FDefaultLogLevel;
  std::atomic<const TZRKLogLevel*> FAllowLogLevel;
  std::atomic<bool> FFiltered{false};
  std::atomic<uint32_t> FPendingColor{0};
  uint32_t FProcessId;
  std::u16string FComputerName;
  std::u16string FUserName;
  std::u16string FAppName;
};

#undef ZRK_PRINTF_FORMAT
