// The transport interface: what a session hands its messages to.
//
// A session holds its transport through std::shared_ptr, which keeps the
// transport (and the messages still queued in it) alive as long as any session
// uses it. Transports are created by type name from a registry of transport
// classes and configured by a parameter text of CR LF separated lines, each a
// name, "=" and a value.
#pragma once

#include "logmsg/RequiresCxx20.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TZRKLogMessage;

class IZRKLogTransport {
 public:
  virtual ~IZRKLogTransport() = default;

  // An inactive transport refuses every message. Transports start inactive; the
  // session that uses one switches it on when created and off when freed.
  virtual void SetActive(bool value) = 0;
  virtual bool GetActive() const = 0;
  // The parameter text (see each transport for its lines).
  virtual std::u16string GetParameters() const = 0;
  // Throws EZRKLogException when the text cannot be read.
  virtual void SetParameters(std::u16string_view text) = 0;
  // The type name the transport's class is registered under.
  virtual std::u16string GetName() const = 0;
  // Offers a message. True: the transport took it; `message` is null afterwards
  // and the transport frees it once delivered (or dropped). False: the message
  // was not taken and stays with the caller. Never throws. May block while the
  // transport's queue is full.
  virtual bool SendMsg(std::unique_ptr<TZRKLogMessage>& message) = 0;
};

using TZRKLogTransportPtr = std::shared_ptr<IZRKLogTransport>;

// A registered transport class: its type name and how to make a new, inactive
// transport of it with default parameters.
struct TZRKLogTransportClass {
  std::u16string name;
  std::function<TZRKLogTransportPtr()> create;
};

// The class entry of a transport type T that has a static ClassName() and a
// default constructor.
template <class T>
TZRKLogTransportClass MakeTransportClass() {
  return {T::ClassName(), [] { return std::make_shared<T>(); }};
}

// The transport classes this library provides: the local message channel
// transport ("zrk_wmcopydata_log") and the file transport ("zrk_file_log").
const TZRKLogTransportClass& WMCopyDataTransportClass();
const TZRKLogTransportClass& FileTransportClass();

// A list of transport classes by type name (the manager keeps one).
class TZRKLogTransportRegistry {
 public:
  // Throws EZRKLogException "Transport %s is already registered" when a class
  // with the same type name is in the list.
  void Register(TZRKLogTransportClass cls);
  // The class registered under exactly this name, or null.
  const TZRKLogTransportClass* Find(std::u16string_view name) const;
  // A new transport of the class registered under this name, or null when
  // there is none.
  TZRKLogTransportPtr Create(std::u16string_view name) const;
  const std::vector<TZRKLogTransportClass>& Classes() const { return FClasses; }

 private:
  std::vector<TZRKLogTransportClass> FClasses;
};
