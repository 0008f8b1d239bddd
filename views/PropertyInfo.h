// The tested properties of the message record, described by a small explicit
// table: for each property its name, its type descriptor and a reader. Filter
// chains find properties by name here; nothing else in the system needs to know
// how a message stores them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/Guid.h"

class TZRKLogMessage;

// The kind of a property's type. Only the kinds the message record uses are
// read; the others exist so that descriptors can say what they are.
enum TZRKTypeKind : uint8_t {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkRecord,
  tkUString,
};

// A type descriptor. For enumerations, MinValue..MaxValue is the range of
// ordinals and ValueNames holds one name per ordinal of that range.
struct TZRKTypeInfo {
  std::u16string_view Name;
  TZRKTypeKind Kind = tkUnknown;
  int MinValue = 0;
  int MaxValue = 0;
  std::span<const std::u16string_view> ValueNames;

  // The name of an enumeration value; empty outside the range.
  std::u16string_view EnumName(int ordinal) const;
  // The ordinal of an enumeration value name (case-insensitive); -1 when unknown.
  int EnumValue(std::u16string_view name) const;
};

// (Named apart from the style model's TZRKPropInfo and TZRKClassInfo: the
// console links both, and two different types of one name would break the
// one-definition rule, silently mixing their layouts.)
//
// One published property. Exactly the reader that fits the type's kind is set:
// ordinal kinds (integer, enumeration, char) ReadOrdinal, floats ReadFloat,
// text kinds ReadText, class kinds ReadGuid (the message's subtype holder is
// the only class-typed property that can be read).
struct TZRKPublishedProp {
  std::u16string_view Name;
  const TZRKTypeInfo* TypeInfo = nullptr;
  int64_t (*ReadOrdinal)(const TZRKLogMessage&) = nullptr;
  double (*ReadFloat)(const TZRKLogMessage&) = nullptr;
  const std::u16string& (*ReadText)(const TZRKLogMessage&) = nullptr;
  const ostro::Guid& (*ReadGuid)(const TZRKLogMessage&) = nullptr;
};

// The published properties of a class that filter chains can test.
struct TZRKPublishedClass {
  std::u16string_view Name;
  std::span<const TZRKPublishedProp> Properties;

  // Exact, case-sensitive lookup; nullptr when the class has no such property.
  const TZRKPublishedProp* FindProperty(std::u16string_view name) const;
};

// A class as chains refer to it: never freed, lives as long as the program.
using TZRKClass = const TZRKPublishedClass*;

// TZRKLogMessage's thirteen tested properties.
TZRKClass LogMessageClass();
// The registry of classes by name (exact match); nullptr for an unknown name.
TZRKClass FindClass(std::u16string_view name);

// Type descriptors other code refers to.
const TZRKTypeInfo& TypeInfoLogMessageType();     // TZRKLogMessageType
const TZRKTypeInfo& TypeInfoLogMessageSubtype();  // TZRKLogMessageSubtypeClass
