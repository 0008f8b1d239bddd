// TZRKMethodScope: a traced method that cannot be left unbalanced. The
// constructor enters the method (EnterMethod), the destructor leaves it
// (LeaveMethod) with the same name and level, also when the scope is left by
// an exception. The leave is sent exactly when the enter was taken, whatever
// the session's allow level says by then, so the console always sees pairs.
//
//   int Divide(int a, int b) {
//     TZRKMethodScope scope(GlobalLogSession(), "Divide");
//     ...                       // a throw here still sends LeaveMethod=Divide
//   }
//
// ZRK_METHOD() (LogMacros.h) makes one named after the enclosing function and
// its source position. A null session makes a scope that sends nothing.
#pragma once

#include "logmsg/RequiresCxx20.h"

#include <string>
#include <string_view>

#include "logmsg/LogCustomSession.h"

// A method name that outlives the scope (a literal, or a name made once per
// call site), so the scope keeps a view of it instead of a copy.
struct TZRKMethodName {
  std::u16string_view Text;
};

class TZRKMethodScope {
 public:
  TZRKMethodScope(TZRKLogCustomSession* session, const TZRKTextArg& name)
      : TZRKMethodScope(session, session ? &session->DefaultLogLevel() : nullptr, name) {}
  TZRKMethodScope(TZRKLogCustomSession* session, const TZRKLogLevel& level, const TZRKTextArg& name)
      : TZRKMethodScope(session, &level, name) {}
  TZRKMethodScope(TZRKLogCustomSession* session, TZRKMethodName name)
      : FSession(session), FName(name.Text) {
    if (session) Enter(session->DefaultLogLevel());
  }
  TZRKMethodScope(TZRKLogCustomSession* session, const TZRKLogLevel& level, TZRKMethodName name)
      : FSession(session), FName(name.Text) {
    if (session) Enter(level);
  }
  ~TZRKMethodScope() {
    if (FLevel) FSession->LeaveAfterEnter(*FLevel, FName);
  }
  TZRKMethodScope(const TZRKMethodScope&) = delete;
  TZRKMethodScope& operator=(const TZRKMethodScope&) = delete;

  // Whether the enter was sent (and so the leave will be).
  bool Entered() const { return FLevel != nullptr; }
  std::u16string_view Name() const { return FName; }

 private:
  TZRKMethodScope(TZRKLogCustomSession* session, const TZRKLogLevel* level, const TZRKTextArg& name)
      : FSession(session), FOwnedName(name.View()), FName(FOwnedName) {
    if (session) Enter(*level);
  }
  void Enter(const TZRKLogLevel& level) {
    if (FSession->EnterMethod(level, FName)) FLevel = &level;
  }

  TZRKLogCustomSession* FSession;
  std::u16string FOwnedName;
  std::u16string_view FName;
  // The level of a taken enter; null when nothing was sent.
  const TZRKLogLevel* FLevel = nullptr;
};
