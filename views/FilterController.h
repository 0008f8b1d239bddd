// A filter chain: an ordered list of conditions on message properties, each
// followed by a join word (OR or AND), deciding whether a message passes. AND
// binds tighter than OR. Every view and every marker owns one; the views file
// stores its one-line text form:
//
//   SELECT FROM TZRKLogMessage WHERE AppName EQUAL "Demo" OR LogLevel GREATER "200"
//
// Evaluation is the hottest path of the console (every message against every
// open view and marker), so the chain is compiled into a flat structure on the
// first evaluation after a change and reused until the next change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Guid.h"
#include "foundation/Stream.h"
#include "views/BasePersistent.h"
#include "views/EnumFilter.h"
#include "views/Filter.h"
#include "views/FilterErrors.h"
#include "views/FiltersFactory.h"
#include "views/IntegerFilter.h"
#include "views/JoinMethod.h"
#include "views/LogMessageSubTypeFilter.h"
#include "views/PropertyInfo.h"
#include "views/RealFilter.h"
#include "views/RegExpStringFilter.h"
#include "views/StringFilter.h"

class TZRKLogMessage;
class TZRKChainVerdicts;

class TZRKFilterController {
 public:
  // An empty chain testing `cls` (the message class when omitted).
  explicit TZRKFilterController(TZRKClass cls = LogMessageClass());
  ~TZRKFilterController();
  TZRKFilterController(const TZRKFilterController&) = delete;
  TZRKFilterController& operator=(const TZRKFilterController&) = delete;

  TZRKClass TestedClass() const { return FClass; }
  const std::u16string& Name() const { return FName; }
  void SetName(std::u16string name) { FName = std::move(name); }

  // Appends a condition on `fieldName` and returns it (owned by the chain); the
  // caller then appends its join word. Raises EPropertyError, leaving the chain
  // unchanged, when the class has no such property, when the property's kind
  // does not take this form of value, with "Operation is not available" when
  // the operation is not in the condition's available set, and when a text
  // value holds a double quote (the text form could not carry it).
  TZRKFilter* Add(std::u16string_view fieldName, TZRKFilterOperation op, std::u16string_view value);
  TZRKFilter* Add(std::u16string_view fieldName, TZRKFilterOperation op, int32_t value);
  TZRKFilter* Add(std::u16string_view fieldName, TZRKFilterOperation op, double value);
  TZRKFilter* Add(std::u16string_view fieldName, TZRKFilterOperation op, const ostro::Guid& value);
  // The enumeration form: an ordinal and the enumeration's type descriptor,
  // whose name becomes the condition's TypeName.
  TZRKFilter* Add(std::u16string_view fieldName, TZRKFilterOperation op, uint8_t index,
                  const TZRKTypeInfo& typeInfo);
  // Appends a join word.
  TZRKJoinMethod* Add(TZRKLogJoinMethodType joinMethod);

  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises ERangeError outside 0..Count()-1.
  TZRKBasePersistent* GetItem(int index) const;
  // Removes and frees `item` when it is in the chain; does nothing otherwise.
  void RemoveItem(const TZRKBasePersistent* item);

  // The condition class for a property of the tested class, nullptr when the
  // name is not a property or its kind has no condition.
  TZRKFilterClass GetFilterType(std::u16string_view fieldName) const;
  static const TZRKTypeInfo* GetFieldTypeInfo(TZRKClass cls, std::u16string_view fieldName);
  // The names of every tested property, sorted.
  void GetAvailableFields(std::vector<std::u16string>& result) const;

  // Whether `message` passes. An empty chain passes every message. Raises
  // EZRKRegExprError when a regular-expression condition's pattern does not
  // compile (on every call while it stays so) or, for a pattern with
  // back-references or a capturing look-ahead, a match runs out of its
  // budget (1014); the chain stays usable. Conditions that cannot change the outcome
  // may be skipped; the outcome never depends on the order of evaluation.
  bool IsObjectAvailable(const TZRKLogMessage& message);

  // Whether `other` is an equal chain: the same tested class and, item by
  // item, conditions of the same class on the same property with the same
  // operation and value, and the same join words.
  bool SameChainAs(const TZRKFilterController& other) const;
  // Whether a condition of the chain tests the property `name`.
  bool TestsProperty(std::u16string_view name) const;

  // Answers worked out ahead for a run of messages (row `slot` of
  // `verdicts`): IsObjectAvailable takes a message's answer from there and
  // evaluates only messages it has no answer for. The answers are trusted
  // only while no condition anywhere changes (TZRKFilter::EditCount) and the
  // chain keeps its items; whoever sets them makes sure they are this chain's
  // answers. Null drops them.
  void SetVerdicts(std::shared_ptr<const TZRKChainVerdicts> verdicts, int slot);
  const TZRKChainVerdicts* Verdicts() const { return FVerdicts.get(); }

  // The text form. Reading clears the chain first and is tolerant: operation
  // words in any case, a missing join word read as AND, an unknown operation
  // word kept as an operation outside every set, conditions on unknown
  // properties skipped. A text that is no chain, or names a class other than a
  // registered one, leaves the chain empty. A malformed subtype GUID raises
  // ostro::ConvertError (the conditions before it stay); nothing else is
  // raised, whatever the text, and reading takes time linear in its length.
  std::u16string AsString() const;
  void SetAsString(std::u16string_view text);

  // Makes this chain an equal copy of `source`: tested class, items (new
  // objects of the same classes with the same state) and Name.
  void Assign(const TZRKFilterController& source);

  // Writes the text form as UTF-16 little-endian code units (no byte-order
  // mark, length or terminator).
  void SaveToStream(ostro::Stream& stream) const;
  // Reads back what SaveToStream wrote, up to the end of the stream.
  void LoadFromStream(ostro::Stream& stream);

 private:
  struct Compiled;

  TZRKFilter* AddFilter(std::unique_ptr<TZRKFilter> filter, TZRKFilterOperation op);
  std::unique_ptr<TZRKFilter> NewFilter(std::u16string_view fieldName, TZRKFilterKind wanted) const;
  void Changed() {
    FNeedRebuild = true;
    FVerdicts.reset();
    TZRKFilter::NoteEdit();
  }
  void Rebuild();

  TZRKClass FClass;
  std::vector<std::unique_ptr<TZRKBasePersistent>> FItems;
  std::unique_ptr<TZRKFiltersFactory> FFactory;
  std::unique_ptr<Compiled> FCompiled;
  bool FNeedRebuild = true;
  std::u16string FName;
  std::shared_ptr<const TZRKChainVerdicts> FVerdicts;
  int FVerdictSlot = 0;
  uint64_t FVerdictEdits = 0;  // TZRKFilter::EditCount() when they were set
};
