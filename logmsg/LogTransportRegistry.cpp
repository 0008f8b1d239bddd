/*
 * Supplies the built-in transport class entries and the registry's lookup. Each built-in entry is
 * a function-local static, built on first call and returned by reference. Register refuses a
 * second class with the same name, Find returns the first exact match, and Create returns null for
 * unknown names or for entries without a factory.
 */
#include "foundation/Utf.h"
#include "logmsg/LogException.h"
#include "logmsg/LogFileTransport.h"
#include "logmsg/LogTransport.h"
#include "logmsg/WMCopyDataTransport.h"

const TZRKLogTransportClass& WMCopyDataTransportClass() {
  static const TZRKLogTransportClass cls = MakeTransportClass<TZRKWMCopyDataTransport>();
  return cls;
}

const TZRKLogTransportClass& FileTransportClass() {
  static const TZRKLogTransportClass cls = MakeTransportClass<TZRKLogFileTransport>();
  return cls;
}

void TZRKLogTransportRegistry::Register(TZRKLogTransportClass cls) {
  if (Find(cls.name))
    throw EZRKLogException("Transport " + ostro::U8(cls.name) + " is already registered");
  FClasses.push_back(std::move(cls));
}

const TZRKLogTransportClass* TZRKLogTransportRegistry::Find(std::u16string_view name) const {
  for (const auto& cls : FClasses)
    if (cls.name == name) return &cls;
  return nullptr;
}

TZRKLogTransportPtr TZRKLogTransportRegistry::Create(std::u16string_view name) const {
  const TZRKLogTransportClass* cls = Find(name);
  return cls && cls->create ? cls->create() : nullptr;
}
