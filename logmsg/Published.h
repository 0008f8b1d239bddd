// The property-description interface: a C++ class implements IZRKPublished to
// show its properties to SendObject, SendProperty and SendComponentAsText, the
// way a class's published properties are listed at run time elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An enumeration type: its name and its identifiers in ordinal order. Also the
// element type of a set.
struct TZRKEnumType {
  std::u16string Name;
  std::vector<std::u16string> Identifiers;
  // The identifier of the value; the decimal value when it is out of range.
  std::u16string IdentifierOf(int64_t value) const;
};

enum TZRKPropertyKind : uint8_t {
  pkInteger,      // 32-bit integer
  pkInt64,        // 64-bit integer
  pkChar,         // one character; the ordinal is its code
  pkEnumeration,  // ordinal of EnumType
  pkSet,          // bit n set: the n-th identifier of EnumType is a member
  pkFloat,
  pkString,
  pkObject,  // another published object (not owned), or none
  pkOther,   // anything else: methods, variants, arrays... never sent
};

class IZRKPublished;

// One property with its current value.
struct TZRKPropertyInfo {
  std::u16string Name;
  TZRKPropertyKind Kind = pkOther;
  int64_t Ordinal = 0;  // integer, int64, char, enumeration and set kinds
  double Float = 0;
  std::u16string Text{};                   // string kind
  const IZRKPublished* Object = nullptr;   // object kind
  const TZRKEnumType* EnumType = nullptr;  // enumeration and set kinds; not owned
  // Ordinal kinds only: the declared default; a value equal to it is not saved.
  bool HasDefault = false;
  int64_t Default = 0;
  bool Stored = true;
  bool Writable = true;

  // Shorthands for the common kinds.
  static TZRKPropertyInfo OfInteger(std::u16string name, int64_t value) {
    TZRKPropertyInfo p;
    p.Name = std::move(name);
    p.Kind = pkInteger;
    p.Ordinal = value;
    return p;
  }
  static TZRKPropertyInfo OfFloat(std::u16string name, double value) {
    TZRKPropertyInfo p;
    p.Name = std::move(name);
    p.Kind = pkFloat;
    p.Float = value;
    return p;
  }
  static TZRKPropertyInfo OfString(std::u16string name, std::u16string value) {
    TZRKPropertyInfo p;
    p.Name = std::move(name);
    p.Kind = pkString;
    p.Text = std::move(value);
    return p;
  }
  static TZRKPropertyInfo OfEnumeration(std::u16string name, const TZRKEnumType& type,
                                        int64_t value) {
    TZRKPropertyInfo p;
    p.Name = std::move(name);
    p.Kind = pkEnumeration;
    p.EnumType = &type;
    p.Ordinal = value;
    return p;
  }
  static TZRKPropertyInfo OfSet(std::u16string name, const TZRKEnumType& elementType,
                                uint64_t members) {
    TZRKPropertyInfo p;
    p.Name = std::move(name);
    p.Kind = pkSet;
    p.EnumType = &elementType;
    p.Ordinal = static_cast<int64_t>(members);
    return p;
  }
  static TZRKPropertyInfo OfObject(std::u16string name, const IZRKPublished* object) {
    TZRKPropertyInfo p;
    p.Name = std::move(name);
    p.Kind = pkObject;
    p.Object = object;
    return p;
  }
};

class IZRKPublished {
 public:
  virtual ~IZRKPublished() = default;
  // The class name shown to the user, e.g. u"TButton".
  virtual std::u16string ClassName() const = 0;
  // Appends the properties in declaration order.
  virtual void GetProperties(std::vector<TZRKPropertyInfo>& out) const = 0;
  // A component's own name and owned components, for the text form; plain
  // objects keep the defaults.
  virtual std::u16string ComponentName() const { return {}; }
  virtual std::vector<const IZRKPublished*> Components() const { return {}; }
};
