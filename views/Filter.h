// One condition of a filter chain: a property name, an operation and a value.
// Each kind of value (text, integer, real, enumeration, subtype) is its own
// class; the controller converts the message's property for the kind and asks
// the condition to Accept it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "views/BasePersistent.h"

enum TZRKFilterOperation : uint8_t {
  cmpContains = 0,
  cmpNotContains = 1,
  cmpGreater = 2,
  cmpLess = 3,
  cmpNotEqual = 4,
  cmpEqual = 5,
  cmpRegExp = 6,
  cmpGreaterOrEqual = 7,
  cmpLessOrEqual = 8,
};

// What a condition read from a text form holds when its operation word names
// no operation: outside every available set.
inline constexpr TZRKFilterOperation kNoFilterOperation = static_cast<TZRKFilterOperation>(0xFF);

// A set of operations: bit n stands for ordinal n; ordinals above 15 are never
// members.
using TZRKLogFilterOperations = uint16_t;

constexpr bool InOperations(TZRKLogFilterOperations set, TZRKFilterOperation op) {
  return op < 16 && ((set >> op) & 1u) != 0;
}

// The word the text form writes for an operation ("CONTAINS", "GREATEROREQUAL"),
// "NONE" for an operation outside the enumeration.
std::u16string_view FilterOperationWord(TZRKFilterOperation op);
// The operation whose name ("cmp" + word) equals "cmp" + `word` regardless of
// case; kNoFilterOperation when none does.
TZRKFilterOperation FilterOperationFromWord(std::u16string_view word);
// The operation's name with its prefix ("cmpGreaterOrEqual").
std::u16string_view FilterOperationName(TZRKFilterOperation op);

// The exact kind of a condition object. Evaluation dispatches on it, so a
// TZRKRegExpStringFilter is never taken for a TZRKStringFilter.
enum class TZRKFilterKind : uint8_t { String, RegExpString, Integer, Real, Enum, SubType };

class TZRKFilter;

// A condition class as the factory and GetFilterType hand it out: its name and
// its (virtual) constructor. Instances live as long as the program.
struct TZRKFilterClassInfo {
  std::u16string_view ClassName;
  TZRKFilterKind Kind;
  std::unique_ptr<TZRKFilter> (*Create)();
};
using TZRKFilterClass = const TZRKFilterClassInfo*;

class TZRKFilter : public TZRKBasePersistent {
 public:
  const std::u16string& Field() const { return FField; }
  void SetField(std::u16string field) {
    FField = std::move(field);
    ++FFieldStamp;
    NoteEdit();
  }
  // Changes with every SetField and SetOperation, so that a chain's evaluation
  // structure, which resolves the property once, notices a condition edited in
  // place.
  uint32_t FieldStamp() const { return FFieldStamp; }
  TZRKFilterOperation Operation() const { return FOperation; }
  void SetOperation(TZRKFilterOperation op) {
    FOperation = op;
    ++FFieldStamp;
    NoteEdit();
  }

  // Counts every change made to any condition of the program (its field,
  // operation or value) and to any chain's list of items. Answers a chain or
  // a marker list was given for a run of messages
  // (TZRKFilterController::SetVerdicts, TZRKMarkerList::SetVerdicts) are
  // trusted only while it stays put.
  static uint64_t EditCount() { return FEditCount.load(std::memory_order_relaxed); }

  virtual TZRKFilterClass ClassType() const = 0;
  TZRKFilterKind Kind() const { return ClassType()->Kind; }

  // Copies Field and Operation from any condition, and the value when the
  // source is of the same class. A join object raises EPropertyError.
  void Assign(const TZRKBasePersistent& source) override;
  // Field, the operation word and the value text in double quotes:
  // AppName EQUAL "Demo".
  std::u16string AsString() const override;

  // The value as the text form writes it, and read back from that text (a text
  // the kind cannot read leaves its documented default).
  virtual std::u16string GetValueAsString() const = 0;
  virtual void SetValueAsString(std::u16string_view text) = 0;
  virtual TZRKLogFilterOperations GetAvailableOpertaions() const = 0;
  // Whether `other`, a condition of the same class, holds the same value.
  virtual bool SameValue(const TZRKFilter& other) const = 0;

 protected:
  friend class TZRKFilterController;
  static void NoteEdit() { FEditCount.fetch_add(1, std::memory_order_relaxed); }
  // Copies the kind's value fields from a source of the same class.
  virtual void AssignValue(const TZRKFilter& source) = 0;

 private:
  std::u16string FField;
  TZRKFilterOperation FOperation = cmpContains;
  uint32_t FFieldStamp = 0;
  static inline std::atomic<uint64_t> FEditCount{0};
};
