/*
 * Describes the message record's published properties as static tables: type descriptors, a
 * name-sorted list of properties, and one class entry that owns that list. Each property carries
 * one reader function. Lookups go from a class name to the class, from a property name to its
 * entry, and from there to its type and the reader that takes the value from a message.
 * Enumeration descriptors also map between ordinals and value names, matching names without regard
 * to ASCII case. All tables are namespace-scope constants, so the pointers handed out stay valid
 * for the program's life.
 */
#include "views/PropertyInfo.h"

#include <array>

#include "logmsg/LogMessage.h"

namespace {

// Folds only ASCII a-z to upper case; every other code unit, accented letters included, is
// returned unchanged.
char16_t Upper(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - 32 : c;
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

constexpr std::array<std::u16string_view, 4> kMessageTypeNames = {
    u"mtControlMessage", u"mtDataMessage", u"mtFlowMessage", u"mtWatchMessage"};

const TZRKTypeInfo kCardinal{u"Cardinal", tkInteger, 0, 0, {}};
const TZRKTypeInfo kColor{u"TColor", tkInteger, 0, 0, {}};
const TZRKTypeInfo kDateTime{u"TDateTime", tkFloat, 0, 0, {}};
const TZRKTypeInfo kString{u"string", tkUString, 0, 0, {}};
// Ordinals 0..3 map one to one onto the four names above, in order, so EnumName(2) gives
// mtFlowMessage.
const TZRKTypeInfo kMessageType{u"TZRKLogMessageType", tkEnumeration, 0, 3, kMessageTypeNames};
const TZRKTypeInfo kSubtypeClass{u"TZRKLogMessageSubtypeClass", tkClass, 0, 0, {}};

using M = const TZRKLogMessage&;

// Sorted by name: GetAvailableFields hands them out in this order.
const TZRKPublishedProp kMessageProperties[] = {
    {u"AppName", &kString, nullptr, nullptr,
     [](M m) -> const std::u16string& { return m.AppName(); }},
    {u"BackgroundColor", &kColor, [](M m) -> int64_t { return m.BackgroundColor(); }},
    {u"ComputerName", &kString, nullptr, nullptr,
     [](M m) -> const std::u16string& { return m.ComputerName(); }},
    {u"DateTimeReceived", &kDateTime, nullptr, [](M m) { return m.DateTimeReceived(); }},
    {u"DateTimeSent", &kDateTime, nullptr, [](M m) { return m.DateTimeSent(); }},
    {u"LogLevel", &kCardinal, [](M m) -> int64_t { return m.LogLevel(); }},
    {u"MessageSubType", &kSubtypeClass, nullptr, nullptr, nullptr,
     [](M m) -> const ostro::Guid& { return m.MessageSubType().AsGUID(); }},
    {u"MessageType", &kMessageType, [](M m) -> int64_t { return m.MessageType(); }},
    {u"ProcessId", &kCardinal, [](M m) -> int64_t { return m.ProcessId(); }},
    {u"SessionName", &kString, nullptr, nullptr,
     [](M m) -> const std::u16string& { return m.SessionName(); }},
    {u"ThreadId", &kCardinal, [](M m) -> int64_t { return m.ThreadId(); }},
    {u"Title", &kString, nullptr, nullptr, [](M m) -> const std::u16string& { return m.Title(); }},
    {u"UserName", &kString, nullptr, nullptr,
     [](M m) -> const std::u16string& { return m.UserName(); }},
};

const TZRKPublishedClass kLogMessageClass{u"TZRKLogMessage", kMessageProperties};

}  // namespace

std::u16string_view TZRKTypeInfo::EnumName(int ordinal) const {
  if (Kind != tkEnumeration || ordinal < MinValue || ordinal > MaxValue) return {};
  // Offsets by MinValue so that the first name belongs to MinValue; the size check covers a
  // descriptor whose name list is shorter than its range.
  size_t i = static_cast<size_t>(ordinal - MinValue);
  return i < ValueNames.size() ? ValueNames[i] : std::u16string_view{};
}

int TZRKTypeInfo::EnumValue(std::u16string_view name) const {
  // Returns the first matching index shifted by MinValue; for the message type, "MTDATAMESSAGE"
  // gives 1.
  for (size_t i = 0; i < ValueNames.size(); ++i)
    if (SameText(ValueNames[i], name)) return MinValue + static_cast<int>(i);
  return -1;
}

const TZRKPublishedProp* TZRKPublishedClass::FindProperty(std::u16string_view name) const {
  for (const TZRKPublishedProp& p : Properties)
    if (p.Name == name) return &p;
  return nullptr;
}

TZRKClass LogMessageClass() {
  return &kLogMessageClass;
}

TZRKClass FindClass(std::u16string_view name) {
  return name == kLogMessageClass.Name ? &kLogMessageClass : nullptr;
}

const TZRKTypeInfo& TypeInfoLogMessageType() {
  return kMessageType;
}
const TZRKTypeInfo& TypeInfoLogMessageSubtype() {
  return kSubtypeClass;
}
