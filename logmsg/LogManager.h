// The manager: creates sessions and their transports from connect strings,
// keeps the registries of session classes, transport classes and log levels,
// and saves and loads its sessions as an XML configuration file.
//
// A connect string has four parts separated by "|": session name, session
// type name, transport type name, and the transport's parameters as pairs of
// name "=" value separated by ";".
//
// GlobalLogManager() is the library-wide manager, made on first use with the
// eight predefined levels, both session classes and both transport classes
// registered and a session named "Root" (GlobalLogSession()) that sends to
// the console. At program exit it frees its sessions, whose transports deliver
// what they still hold first, each for at most its ExitTimeout (5 s unless the
// transport's parameters say otherwise); what a console that does not answer
// still had queued then counts as dropped, and the program ends.
#pragma once

#include "logmsg/RequiresCxx20.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "logmsg/LogCustomSession.h"
#include "logmsg/LogLevel.h"
#include "logmsg/LogTransport.h"

// A registered session class: its type name and how to make one.
struct TZRKLogSessionClass {
  std::u16string name;
  std::function<std::unique_ptr<TZRKLogCustomSession>(TZRKLogManager*, std::u16string,
                                                      TZRKLogTransportPtr)>
      create;
};

// The class entry of a session type T with a static ClassName() and the
// session constructor.
template <class T>
TZRKLogSessionClass MakeSessionClass() {
  return {T::ClassName(), [](TZRKLogManager* owner, std::u16string name, TZRKLogTransportPtr t) {
            return std::make_unique<T>(owner, std::move(name), std::move(t));
          }};
}

// The root session's connect string.
inline constexpr char16_t kRootConnectString[] =
    u"Root|zrk_general_session|zrk_wmcopydata_log|"
    u"WindowClass=TZRKLogHelperWindow;WindowName=ZRKLogHelper";

class TZRKLogManager {
 public:
  // Empty registries and no sessions.
  TZRKLogManager();
  // Frees every session (their transports deliver what they hold first).
  ~TZRKLogManager();
  TZRKLogManager(const TZRKLogManager&) = delete;
  TZRKLogManager& operator=(const TZRKLogManager&) = delete;

  // Creates a transport and a session from a connect string and appends the
  // session. Throws EZRKLogException "Error parsing \"%s\" connect string",
  // "Session type %s isn't registered", "Transport type %s isn't registered",
  // or the transport's parameter error; nothing is created then. The session
  // belongs to the manager.
  TZRKLogCustomSession* AddSession(std::u16string_view connectString);
  // The first session of that name (exact comparison), or null.
  TZRKLogCustomSession* GetSession(std::u16string_view name) const;
  // Frees the first session of that name; nothing when there is none. Other
  // threads must no longer use it.
  void DeleteSession(std::u16string_view name);
  // The session "Root", created from kRootConnectString when there is none.
  TZRKLogCustomSession* RootSession();

  int SessionCount() const;
  TZRKLogCustomSession* Session(int index) const;
  // The transports of the live sessions, in creation order.
  std::vector<TZRKLogTransportPtr> Transports() const;

  // Throw EZRKLogException "Class %s is already registered" / "Transport %s
  // is already registered" when that type name is taken.
  void RegisterSessionClass(TZRKLogSessionClass cls);
  void RegisterTransportClass(TZRKLogTransportClass cls);
  // Null is ignored; the same level object twice throws EZRKLogException
  // "This Log Level (%s) is already registered". Levels are not owned.
  void RegisterLogLevel(const TZRKLogLevel* level);
  // The first registered level with that value or name; "" or 0 when none.
  std::u16string GetLogLevelNameByValue(uint32_t value) const;
  uint32_t GetLogLevelValueByName(std::u16string_view name) const;
  // The first registered level of that name, or null.
  const TZRKLogLevel* FindLogLevel(std::u16string_view name) const;

  // Writes the sessions as XML ("zrklogconfig"); false on any failure. The
  // file is replaced whole or not at all.
  bool SaveConfig(const std::string& fileName) const;
  // Replaces every session by those of the file; false on any failure. A file
  // that cannot be read or parsed, or that names an unregistered type, leaves
  // the sessions as they were. "Root" always exists afterwards.
  bool LoadConfig(const std::string& fileName);

 private:
  void FreeSessions();
  TZRKLogCustomSession* AddSessionLocked(std::u16string_view connectString);
  void CheckTypesLocked(std::u16string_view connectString) const;

  // Gives every transport its exit time-out (all from the same start).
  void StopTransportsForExit();

  mutable std::recursive_mutex FLock;
  // Only for the level list: a leaf lock, so that a send thread may look up
  // level names whatever other locks are held.
  mutable std::mutex FLevelsLock;
  std::vector<std::unique_ptr<TZRKLogCustomSession>> FSessions;
  std::vector<std::weak_ptr<IZRKLogTransport>> FTransports;
  std::vector<TZRKLogSessionClass> FSessionClasses;
  TZRKLogTransportRegistry FTransportClasses;
  std::vector<const TZRKLogLevel*> FLogLevels;
};

// The library-wide manager (made on first use).
TZRKLogManager& GlobalLogManager();
// The default session: the global manager's "Root" (made again when it was
// deleted). Null only while the library shuts down at program exit.
TZRKLogCustomSession* GlobalLogSession();
