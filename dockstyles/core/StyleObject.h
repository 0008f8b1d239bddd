// Published properties: the one description of what a style object stores,
// used to write and read it (TXmlUtils) and by the editor's inspector.
//
// Each class has one table of its own properties; a class's full list is its
// base class's list followed by its own, which is also the order in which the
// properties are saved. A property's Index is its position in that full list.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TZRKValueObject;
class TZRKStyleObject;

enum TZRKPropKind : uint8_t {
  // Values (objects): a state, DPI margins, a colour, a DPI metric, plain
  // margins, a bitmap region.
  pkState,
  pkDpiMargins,
  pkColor,
  pkDpiInt,
  pkMargins,
  pkRegion,
  // Ordinals: a Boolean, an enumeration, a set of enumeration members (a bit
  // mask), a byte.
  pkBool,
  pkEnum,
  pkSet,
  pkByte,
};

inline bool IsValueKind(TZRKPropKind k) {
  return k <= pkRegion;
}

// Names of an enumeration's members, by ordinal; also the members of a set.
struct TZRKEnumInfo {
  const char* TypeName;
  std::span<const char* const> Names;
};

struct TZRKPropInfo {
  const char* Name;
  TZRKPropKind Kind;
  int Index;                           // position in the class's full list
  const TZRKEnumInfo* Enum = nullptr;  // pkEnum, pkSet
  // Whether the value differs from its default and must be written; none:
  // always written.
  bool (*Stored)(const TZRKStyleObject&) = nullptr;
};

class TZRKClassInfo {
 public:
  constexpr TZRKClassInfo(const char* className, const TZRKClassInfo* parent,
                          std::span<const TZRKPropInfo> own)
      : FClassName(className), FParent(parent), FOwn(own) {}

  const char* ClassName() const { return FClassName; }
  const TZRKClassInfo* Parent() const { return FParent; }
  // Base class properties first.
  const std::vector<const TZRKPropInfo*>& Props() const;
  // Without regard to ASCII case; none when the class has no such property.
  const TZRKPropInfo* FindProp(std::u16string_view name) const;
  bool InheritsFrom(const TZRKClassInfo& other) const;

 private:
  const char* FClassName;
  const TZRKClassInfo* FParent;
  std::span<const TZRKPropInfo> FOwn;
  void Build() const;

  mutable std::once_flag FOnce;
  mutable std::vector<const TZRKPropInfo*> FAll;
  // Lower-case names; a pointer so that class infos stay constant-initialised.
  mutable std::unique_ptr<std::unordered_map<std::string, const TZRKPropInfo*>> FByName;
};

// Every element, layer and state derives from this.
class TZRKStyleObject {
 public:
  virtual ~TZRKStyleObject() = default;
  virtual const TZRKClassInfo& ClassInfo() const = 0;

  // The value behind a value property (never none for one of this class).
  virtual TZRKValueObject* ValueProp(const TZRKPropInfo& prop) = 0;
  const TZRKValueObject* ValueProp(const TZRKPropInfo& prop) const {
    return const_cast<TZRKStyleObject*>(this)->ValueProp(prop);
  }
  // Ordinal properties.
  virtual int32_t OrdProp(const TZRKPropInfo& prop) const = 0;
  virtual void SetOrdProp(const TZRKPropInfo& prop, int32_t value) = 0;
};

// The names of TZRKDpiValue ("dv100" ... "dv200"), the DPI set's members.
extern const TZRKEnumInfo DpiValueEnum;
extern const TZRKEnumInfo BooleanEnum;
