/*
 * Implements the session manager and the lazily built global instance. A connect string is split
 * on '|' into four fields, and its parameters are split on ';' and rejoined with CR LF to form the
 * transport's parameter text. FLock is recursive and guards the sessions, transports and class
 * registries; FLevelsLock guards only the level list. Sessions are always destroyed outside FLock.
 * LoadConfig clears the global session pointer before it frees sessions and points it at Root
 * again afterwards.
 */
#include "logmsg/LogManager.h"

#include <atomic>

#include "foundation/Utf.h"
#include "logmsg/LogCustomTransport.h"
#include "logmsg/LogDBSession.h"
#include "logmsg/LogException.h"
#include "logmsg/LogLayoutManager.h"
#include "logmsg/LogPatternLayout.h"
#include "logmsg/LogSession.h"
#include "logmsg/internal/ForkGuard.h"
#include "logmsg/internal/ParameterText.h"
#include "xml/XmlDocument.h"

namespace {

// These are atomics so GlobalLogSession and the level lookup can read them without taking FLock.
std::atomic<TZRKLogCustomSession*> gGlobalSession{nullptr};
std::atomic<TZRKLogManager*> gGlobalManager{nullptr};

// Always returns at least one part: "" gives one empty part, and "a||b" gives "a", "", "b". The
// views point into s, so s must outlive them.
std::vector<std::u16string_view> Split(std::u16string_view s, char16_t sep) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    if (at == std::u16string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

struct Connect {
  std::u16string_view session, sessionType, transportType, parameters;
};

Connect ParseConnect(std::u16string_view text) {
  std::vector<std::u16string_view> parts = Split(text, u'|');
  // Any parts beyond the fourth are ignored, so "a|b|c|d|e" uses "d" as the parameters.
  if (parts.size() < 4)
    throw EZRKLogException("Error parsing \"" + ostro::U8(text) + "\" connect string");
  return {parts[0], parts[1], parts[2], parts[3]};
}

// The parameter lines of a connect string, joined by CR LF.
std::u16string ParameterText(std::u16string_view parameters) {
  std::u16string out;
  bool first = true;
  for (std::u16string_view line : Split(parameters, u';')) {
    if (!first) out += u"\r\n";
    first = false;
    out += line;
  }
  return out;
}

}  // namespace

TZRKLogManager::TZRKLogManager() {
  // The two locks are registered with the fork guard in different roles, and the destructor
  // removes both before anything else.
  ostro::logmsg::AddForkManagerLock(&FLock);
  ostro::logmsg::AddForkLeafLock(&FLevelsLock);
}

TZRKLogManager::~TZRKLogManager() {
  ostro::logmsg::RemoveForkManagerLock(&FLock);
  ostro::logmsg::RemoveForkLeafLock(&FLevelsLock);
  // Only the global manager bounds the exit wait and clears the global pointers; any other manager
  // goes straight to FreeSessions.
  if (gGlobalManager.load() == this) {
    // The program is ending: its messages get a bounded time to leave.
    StopTransportsForExit();
    gGlobalSession.store(nullptr);
    // The level lookup is cleared before gGlobalManager, and its lambda already returns "" when
    // the manager pointer is null.
    TZRKLogPatternLayout::SetLevelNameLookup(nullptr);
    gGlobalManager.store(nullptr);
  }
  FreeSessions();
}

void TZRKLogManager::StopTransportsForExit() {
  // Transports given up on stay alive for good: their send threads, blocked
  // on a console that does not answer, may still use them until the process
  // is gone.
  static auto* givenUp = new std::vector<TZRKLogTransportPtr>();
  // Every deadline is measured from this one start, so a slow transport uses up time from those
  // after it instead of adding to the total.
  const auto start = std::chrono::steady_clock::now();
  for (const TZRKLogTransportPtr& t : Transports()) {
    auto* custom = dynamic_cast<TZRKLogCustomTransport*>(t.get());
    // Transports that are not TZRKLogCustomTransport are skipped.
    if (custom && !custom->StopForExit(start + custom->ExitTimeout())) givenUp->push_back(t);
  }
}

// Sessions are freed outside the lock: a transport delivering its last
// messages may ask the manager for level names from its send thread.
void TZRKLogManager::FreeSessions() {
  std::vector<std::unique_ptr<TZRKLogCustomSession>> doomed;
  {
    std::lock_guard lock(FLock);
    // The swap empties FSessions while the lock is held, so the destructors below run unlocked.
    doomed.swap(FSessions);
    FTransports.clear();
  }
  // Later sessions first.
  while (!doomed.empty()) doomed.pop_back();
}

void TZRKLogManager::CheckTypesLocked(std::u16string_view connectString) const {
  Connect c = ParseConnect(connectString);
  bool found = false;
  // Session type names are compared exactly; transport types are looked up through the registry.
  for (const TZRKLogSessionClass& cls : FSessionClasses) found = found || cls.name == c.sessionType;
  if (!found)
    throw EZRKLogException("Session type " + ostro::U8(c.sessionType) + " isn't registered");
  if (!FTransportClasses.Find(c.transportType))
    throw EZRKLogException("Transport type " + ostro::U8(c.transportType) + " isn't registered");
}

TZRKLogCustomSession* TZRKLogManager::AddSessionLocked(std::u16string_view connectString) {
  // Both types are checked before anything is created, which means the string is parsed twice.
  CheckTypesLocked(connectString);
  Connect c = ParseConnect(connectString);
  const TZRKLogSessionClass* sessionClass = nullptr;
  for (const TZRKLogSessionClass& cls : FSessionClasses)
    if (cls.name == c.sessionType) {
      sessionClass = &cls;
      break;
    }
  TZRKLogTransportPtr transport = FTransportClasses.Create(c.transportType);
  if (!transport)
    throw EZRKLogException("Transport type " + ostro::U8(c.transportType) + " isn't registered");
  // A parameter error leaves nothing behind: the transport is not listed yet.
  transport->SetParameters(ParameterText(c.parameters));
  std::unique_ptr<TZRKLogCustomSession> session =
      sessionClass->create(this, std::u16string(c.session), transport);
  // FTransports holds weak pointers, so this list never keeps a transport alive after its session
  // has gone.
  FTransports.push_back(transport);
  FSessions.push_back(std::move(session));
  return FSessions.back().get();
}

TZRKLogCustomSession* TZRKLogManager::AddSession(std::u16string_view connectString) {
  std::lock_guard lock(FLock);
  return AddSessionLocked(connectString);
}

TZRKLogCustomSession* TZRKLogManager::GetSession(std::u16string_view name) const {
  std::lock_guard lock(FLock);
  for (const auto& s : FSessions)
    if (s->Name() == name) return s.get();
  return nullptr;
}

void TZRKLogManager::DeleteSession(std::u16string_view name) {
  std::unique_ptr<TZRKLogCustomSession> doomed;
  {
    std::lock_guard lock(FLock);
    for (auto it = FSessions.begin(); it != FSessions.end(); ++it) {
      if ((*it)->Name() == name) {
        doomed = std::move(*it);
        FSessions.erase(it);
        break;
      }
    }
    if (!doomed) return;
    // Clearing this lets the next GlobalLogSession call recreate Root instead of returning a freed
    // session.
    if (gGlobalSession.load() == doomed.get()) gGlobalSession.store(nullptr);
  }
  // Freed outside the lock: the transport may take a while to deliver.
  doomed.reset();
  std::lock_guard lock(FLock);
  // The lock is taken again after the session was freed unlocked, and weak pointers whose
  // transport went with it are purged.
  std::erase_if(FTransports, [](const std::weak_ptr<IZRKLogTransport>& t) { return t.expired(); });
}

TZRKLogCustomSession* TZRKLogManager::RootSession() {
  std::lock_guard lock(FLock);
  // FLock is recursive, so GetSession can lock it again here.
  if (TZRKLogCustomSession* root = GetSession(u"Root")) return root;
  return AddSessionLocked(kRootConnectString);
}

int TZRKLogManager::SessionCount() const {
  std::lock_guard lock(FLock);
  return static_cast<int>(FSessions.size());
}

TZRKLogCustomSession* TZRKLogManager::Session(int index) const {
  std::lock_guard lock(FLock);
  // An index out of range returns null rather than throwing.
  if (index < 0 || static_cast<size_t>(index) >= FSessions.size()) return nullptr;
  return FSessions[static_cast<size_t>(index)].get();
}

std::vector<TZRKLogTransportPtr> TZRKLogManager::Transports() const {
  std::lock_guard lock(FLock);
  std::vector<TZRKLogTransportPtr> out;
  for (const auto& w : FTransports)
    if (auto t = w.lock()) out.push_back(std::move(t));
  return out;
}

void TZRKLogManager::RegisterSessionClass(TZRKLogSessionClass cls) {
  std::lock_guard lock(FLock);
  for (const TZRKLogSessionClass& c : FSessionClasses)
    if (c.name == cls.name)
      throw EZRKLogException("Class " + ostro::U8(cls.name) + " is already registered");
  FSessionClasses.push_back(std::move(cls));
}

void TZRKLogManager::RegisterTransportClass(TZRKLogTransportClass cls) {
  std::lock_guard lock(FLock);
  FTransportClasses.Register(std::move(cls));
}

void TZRKLogManager::RegisterLogLevel(const TZRKLogLevel* level) {
  // Levels are matched by identity, not by value or name. Two distinct levels with equal values
  // both register, and lookups then return the first.
  if (!level) return;
  std::lock_guard lock(FLevelsLock);
  for (const TZRKLogLevel* l : FLogLevels)
    if (l == level)
      throw EZRKLogException("This Log Level (" + ostro::U8(level->Name()) +
                             ") is already registered");
  FLogLevels.push_back(level);
}

std::u16string TZRKLogManager::GetLogLevelNameByValue(uint32_t value) const {
  std::lock_guard lock(FLevelsLock);
  for (const TZRKLogLevel* l : FLogLevels)
    if (l->Value() == value) return l->Name();
  return {};
}

uint32_t TZRKLogManager::GetLogLevelValueByName(std::u16string_view name) const {
  const TZRKLogLevel* l = FindLogLevel(name);
  // 0 is also the value of "All", so the result cannot tell an unknown name from "All".
  return l ? l->Value() : 0;
}

const TZRKLogLevel* TZRKLogManager::FindLogLevel(std::u16string_view name) const {
  std::lock_guard lock(FLevelsLock);
  for (const TZRKLogLevel* l : FLogLevels)
    if (l->Name() == name) return l;
  return nullptr;
}

bool TZRKLogManager::SaveConfig(const std::string& fileName) const {
  try {
    IZRKXmlDocumentPtr doc = CreateXmlDocument(u"zrklogconfig", u"1.0", u"UTF-8");
    IZRKXmlElementPtr root = doc->DocumentElement();
    {
      // The lock is held only while the sessions are read; the file is written after it is
      // released.
      std::lock_guard lock(FLock);
      for (const auto& s : FSessions) {
        IZRKXmlElementPtr se = root->AppendElement(u"session");
        se->SetAttr(u"name", s->Name());
        se->SetAttr(u"type", s->GetName());
        IZRKXmlElementPtr te = se->AppendElement(u"transport");
        const TZRKLogTransportPtr& t = s->Transport();
        te->SetAttr(u"type", t ? t->GetName() : std::u16string());
        // A session without a transport is written with an empty type attribute and no parameters.
        if (!t) continue;
        const ostro::logmsg::ParameterText params(t->GetParameters());
        for (const auto& [name, value] : params.Lines()) {
          if (name.empty() && value.empty()) continue;  // a blank line
          IZRKXmlElementPtr pe = te->AppendElement(u"parameter");
          pe->SetAttr(u"name", name);
          // A parameter with an empty value gets no text node.
          if (!value.empty()) pe->AppendText(value);
        }
      }
    }
    // The document writes beside the target and renames it over it, so a
    // failed save never leaves half a file.
    doc->SaveToFile(fileName);
    return true;
  } catch (...) {
    return false;
  }
}

bool TZRKLogManager::LoadConfig(const std::string& fileName) {
  // The first phase only builds connect strings and checks their types, and it leaves the sessions
  // untouched.
  std::vector<std::u16string> connects;
  try {
    IZRKXmlDocumentPtr doc = CreateXmlDocument();
    doc->LoadFromFile(fileName);
    IZRKXmlElementPtr root = doc->DocumentElement();
    if (!root) return false;
    IZRKXmlNodeListPtr sessions = root->SelectNodes(u"session");
    for (int i = 0; i < sessions->Count(); ++i) {
      IZRKXmlNodePtr se = sessions->Item(i);
      // Example: session "A" of type "T" with transport "F" and parameters N=1 and M=2 gives
      // "A|T|F|N=1;M=2".
      std::u16string c = se->GetAttr(u"name") + u"|" + se->GetAttr(u"type") + u"|";
      if (IZRKXmlElementPtr te = se->SelectSingleNode(u"transport")) {
        c += te->GetAttr(u"type") + u"|";
        IZRKXmlNodeListPtr params = te->SelectNodes(u"parameter");
        for (int j = 0; j < params->Count(); ++j) {
          IZRKXmlNodePtr pe = params->Item(j);
          if (j) c += u";";
          c += pe->GetAttr(u"name") + u"=" + pe->Text();
        }
      } else {
        // This gives "A|T||", which has an empty transport type and empty parameters.
        c += u"|";
      }
      connects.push_back(std::move(c));
    }
    std::lock_guard lock(FLock);
    // Parse errors and unknown types are raised here, before anything is freed. Parameter errors
    // only show up in the second phase.
    for (const std::u16string& c : connects) CheckTypesLocked(c);
  } catch (...) {
    // Unreadable, malformed or naming an unknown type: nothing has changed.
    return false;
  }

  const bool global = gGlobalManager.load() == this;
  // Cleared first, so no caller is handed the Root session that is about to be freed.
  if (global) gGlobalSession.store(nullptr);
  // FreeSessions takes FLock itself, so the lock here is taken only after it returns.
  FreeSessions();
  std::lock_guard lock(FLock);
  bool ok = true;
  for (const std::u16string& c : connects) {
    try {
      AddSessionLocked(c);
    } catch (...) {
      // A transport that refuses its parameters stops the load; the sessions
      // added so far stay.
      ok = false;
      break;
    }
  }
  // Logging through the default session goes on whatever happened above.
  TZRKLogCustomSession* root = nullptr;
  try {
    // Recreates Root if the file did not define it. RootSession may lock FLock again because the
    // lock is recursive.
    root = RootSession();
  } catch (...) {
    ok = false;
  }
  // Restores the global session, which stays null if Root could not be made.
  if (global) gGlobalSession.store(root);
  return ok;
}

namespace {

// The global manager lives in a function-local static: it is made on first
// use and destroyed at exit, after everything made before it (the levels, the
// layout registry) and before them in destruction order.
struct GlobalHolder {
  TZRKLogManager manager;
  GlobalHolder() {
    size_t count = 0;
    const TZRKLogLevel* const* levels = PredefinedLogLevels(&count);
    for (size_t i = 0; i < count; ++i) manager.RegisterLogLevel(levels[i]);
    // Root's connect string names the general session class and the WM_COPYDATA transport, so both
    // are registered before RootSession is called.
    manager.RegisterSessionClass(MakeSessionClass<TZRKLogSession>());
    manager.RegisterTransportClass(WMCopyDataTransportClass());
    gGlobalManager.store(&manager);
    gGlobalSession.store(manager.RootSession());
    manager.RegisterSessionClass(MakeSessionClass<TZRKLogDBSession>());
    manager.RegisterTransportClass(FileTransportClass());
    // The lambda reads gGlobalManager instead of capturing the manager, so it returns "" once the
    // destructor has cleared that pointer.
    TZRKLogPatternLayout::SetLevelNameLookup([](uint32_t value) -> std::u16string {
      TZRKLogManager* m = gGlobalManager.load();
      return m ? m->GetLogLevelNameByValue(value) : std::u16string();
    });
  }
};

GlobalHolder& Global() {
  // Made first so that they are destroyed after the manager.
  PredefinedLogLevels(nullptr);
  GlobalLayoutManager();
  // Initialising a function-local static is done once, even when several threads call this at the
  // same time.
  static GlobalHolder holder;
  return holder;
}

}  // namespace

TZRKLogManager& GlobalLogManager() {
  return Global().manager;
}

TZRKLogCustomSession* GlobalLogSession() {
  // Builds the global manager even if the caller has never used it.
  Global();
  TZRKLogCustomSession* session = gGlobalSession.load();
  if (session) return session;
  // "Root" was deleted by hand: make it again, unless the library is ending.
  TZRKLogManager* manager = gGlobalManager.load();
  // gGlobalManager is null once the global manager's destructor has started its cleanup.
  if (!manager) return nullptr;
  try {
    session = manager->RootSession();
  } catch (...) {
    // A failure to recreate Root yields null instead of an exception.
    return nullptr;
  }
  gGlobalSession.store(session);
  return session;
}
