/*
 * Builds, copies, compares, stores and evaluates a filter chain kept as alternating condition and
 * join objects. Any change to the list goes through Changed, which marks the chain for a rebuild,
 * drops the verdicts and bumps the global edit count. IsObjectAvailable first tries the verdicts,
 * then rebuilds the Compiled structure when needed, compiles the patterns once per edit count and
 * walks the flat node list group by group. SaveToStream and LoadFromStream carry the same text
 * that AsString and SetAsString produce and read.
 */
#include "views/FilterController.h"

#include <algorithm>
#include <cstring>

#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "views/ChainVerdicts.h"
#include "views/internal/ChainText.h"

// The evaluation structure: the chain as an OR of AND groups, each condition
// with its property reader resolved, so that testing a message reads no names
// and allocates nothing. Within a group the cheap comparisons come first and a
// group stops at its first failing condition; the Boolean outcome is the same
// in any order.
struct TZRKFilterController::Compiled {
  // One condition of the flat list. GroupEnd marks the last node of an AND group, after which the
  // next OR alternative begins.
  struct Node {
    TZRKFilter* Filter;
    TZRKFilterKind Kind;
    const TZRKPublishedProp* Prop;  // nullptr: the condition reads nothing and passes
    bool GroupEnd;
    uint32_t FieldStamp;  // the condition's field when Prop was resolved
  };
  std::vector<Node> Nodes;
  // Every regular-expression condition, compiled before each evaluation so that
  // a pattern that does not compile is reported whatever the other conditions say.
  std::vector<TZRKStringFilter*> Patterns;
  // TZRKFilter::EditCount() when every pattern last compiled: until some
  // condition changes, they need not be looked at again.
  uint64_t PatternsReadyAt = UINT64_MAX;
  // True when no node was built, so every message passes without the list being walked.
  bool PassAll = true;
};

namespace {

// Exception messages are narrow strings, so property names are converted to UTF-8 for them.
std::string Narrow(std::u16string_view s) {
  return ostro::Utf16ToUtf8(s);
}

// The condition reads the property only when the property's type gives the
// values the kind compares.
bool Readable(TZRKFilterKind kind, const TZRKPublishedProp* p) {
  switch (kind) {
    case TZRKFilterKind::String:
    case TZRKFilterKind::RegExpString:
      return p->ReadText != nullptr;
    case TZRKFilterKind::Integer:
    case TZRKFilterKind::Enum:
      return p->ReadOrdinal != nullptr;
    case TZRKFilterKind::Real:
      return p->ReadFloat != nullptr;
    case TZRKFilterKind::SubType:
      return p->ReadGuid != nullptr;
  }
  // Reached only for a value outside the enumerators; no reader is used then.
  return false;
}

// Orders conditions within a group: non-text kinds cost 0, plain text costs 1 and any pattern
// match costs 3. A cheap failing comparison can then end a group before a regular expression runs.
int Cost(TZRKFilterKind kind, TZRKFilterOperation op) {
  switch (kind) {
    case TZRKFilterKind::RegExpString:
      return 3;
    case TZRKFilterKind::String:
      return op == cmpRegExp ? 3 : 1;
    default:
      return 0;
  }
}

}  // namespace

// The factory is built for the tested class; SetAsString and Assign replace it when the class
// changes.
TZRKFilterController::TZRKFilterController(TZRKClass cls)
    : FClass(cls), FFactory(std::make_unique<TZRKFiltersFactory>(cls)) {}

TZRKFilterController::~TZRKFilterController() = default;

std::unique_ptr<TZRKFilter> TZRKFilterController::NewFilter(std::u16string_view fieldName,
                                                            TZRKFilterKind wanted) const {
  // The factory picks the condition class from the property's type. A null result means the
  // property is missing or its type has no condition.
  std::unique_ptr<TZRKFilter> f = FFactory->CreateFilter(fieldName);
  if (!f) throw EPropertyError("Property \"" + Narrow(fieldName) + "\" cannot be filtered");
  if (f->Kind() != wanted)
    throw EPropertyError("Property \"" + Narrow(fieldName) +
                         "\" does not take a value of this kind");
  // The field is set only after both checks pass; on any throw the unique_ptr frees the condition,
  // so nothing is left behind.
  f->SetField(std::u16string(fieldName));
  return f;
}

TZRKFilter* TZRKFilterController::AddFilter(std::unique_ptr<TZRKFilter> filter,
                                            TZRKFilterOperation op) {
  // Each Add overload checks and fills the condition before calling here, so an exception raised
  // earlier leaves FItems untouched.
  filter->SetOperation(op);
  TZRKFilter* raw = filter.get();
  FItems.push_back(std::move(filter));
  Changed();
  return raw;
}

namespace {
void CheckOperation(const TZRKFilter& f, TZRKFilterOperation op) {
  if (!InOperations(f.GetAvailableOpertaions(), op))
    throw EPropertyError("Operation is not available");
}
}  // namespace

TZRKFilter* TZRKFilterController::Add(std::u16string_view fieldName, TZRKFilterOperation op,
                                      std::u16string_view value) {
  auto f = NewFilter(fieldName, TZRKFilterKind::String);
  CheckOperation(*f, op);
  // The cast relies on NewFilter having confirmed the kind.
  static_cast<TZRKStringFilter&>(*f).SetValue(std::u16string(value));
  return AddFilter(std::move(f), op);
}

TZRKFilter* TZRKFilterController::Add(std::u16string_view fieldName, TZRKFilterOperation op,
                                      int32_t value) {
  auto f = NewFilter(fieldName, TZRKFilterKind::Integer);
  CheckOperation(*f, op);
  static_cast<TZRKIntegerFilter&>(*f).SetValue(value);
  return AddFilter(std::move(f), op);
}

TZRKFilter* TZRKFilterController::Add(std::u16string_view fieldName, TZRKFilterOperation op,
                                      double value) {
  auto f = NewFilter(fieldName, TZRKFilterKind::Real);
  CheckOperation(*f, op);
  static_cast<TZRKRealFilter&>(*f).SetValue(value);
  return AddFilter(std::move(f), op);
}

TZRKFilter* TZRKFilterController::Add(std::u16string_view fieldName, TZRKFilterOperation op,
                                      const ostro::Guid& value) {
  auto f = NewFilter(fieldName, TZRKFilterKind::SubType);
  CheckOperation(*f, op);
  static_cast<TZRKLogMessageSubTypeFilter&>(*f).SetValue(value);
  return AddFilter(std::move(f), op);
}

TZRKFilter* TZRKFilterController::Add(std::u16string_view fieldName, TZRKFilterOperation op,
                                      uint8_t index, const TZRKTypeInfo& typeInfo) {
  auto f = NewFilter(fieldName, TZRKFilterKind::Enum);
  CheckOperation(*f, op);
  auto& e = static_cast<TZRKEnumFilter&>(*f);
  e.SetValue(index);
  e.SetTypeName(std::u16string(typeInfo.Name));
  return AddFilter(std::move(f), op);
}

TZRKJoinMethod* TZRKFilterController::Add(TZRKLogJoinMethodType joinMethod) {
  std::unique_ptr<TZRKJoinMethod> j;
  // Any value other than jmtAND makes an OR join.
  if (joinMethod == jmtAND)
    j = std::make_unique<TZRKANDJoinMethod>();
  else
    j = std::make_unique<TZRKORJoinMethod>();
  TZRKJoinMethod* raw = j.get();
  FItems.push_back(std::move(j));
  Changed();
  return raw;
}

void TZRKFilterController::Clear() {
  FItems.clear();
  Changed();
}

TZRKBasePersistent* TZRKFilterController::GetItem(int index) const {
  // Count() is an int, so a negative index is rejected before the conversion to size_t.
  if (index < 0 || index >= Count())
    throw ERangeError("List index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<size_t>(index)].get();
}

void TZRKFilterController::RemoveItem(const TZRKBasePersistent* item) {
  // Matches by address only, so an equal but distinct object is not removed. Nothing is marked
  // changed when no item matches.
  auto it =
      std::find_if(FItems.begin(), FItems.end(), [item](const auto& p) { return p.get() == item; });
  if (it == FItems.end()) return;
  FItems.erase(it);
  Changed();
}

TZRKFilterClass TZRKFilterController::GetFilterType(std::u16string_view fieldName) const {
  const TZRKTypeInfo* t = GetFieldTypeInfo(FClass, fieldName);
  return t ? TZRKFiltersFactory::FilterClassFor(*t) : nullptr;
}

const TZRKTypeInfo* TZRKFilterController::GetFieldTypeInfo(TZRKClass cls,
                                                           std::u16string_view fieldName) {
  const TZRKPublishedProp* p = cls ? cls->FindProperty(fieldName) : nullptr;
  return p ? p->TypeInfo : nullptr;
}

void TZRKFilterController::GetAvailableFields(std::vector<std::u16string>& result) const {
  result.clear();
  if (!FClass) return;
  for (const TZRKPublishedProp& p : FClass->Properties) result.emplace_back(p.Name);
  // The sort uses code-unit order, so upper-case names come before lower-case ones.
  std::sort(result.begin(), result.end());
}

void TZRKFilterController::Rebuild() {
  auto c = std::make_unique<Compiled>();
  // Only whole pairs take part: the join after the last condition, and a
  // condition left without a join, are ignored.
  const size_t pairs = FItems.size() / 2;
  std::vector<Compiled::Node> group;
  // Closes the current AND group. Stable sorting by Cost keeps the original order among equal
  // costs, and the last node after sorting gets GroupEnd. An empty group adds nothing.
  auto flush = [&] {
    std::stable_sort(group.begin(), group.end(), [](const auto& a, const auto& b) {
      // Filter is null only for a slot that holds no condition; cmpEqual then gives that slot the
      // cost of its kind, 0.
      return Cost(a.Kind, a.Filter ? a.Filter->Operation() : cmpEqual) <
             Cost(b.Kind, b.Filter ? b.Filter->Operation() : cmpEqual);
    });
    if (!group.empty()) group.back().GroupEnd = true;
    c->Nodes.insert(c->Nodes.end(), group.begin(), group.end());
    group.clear();
  };
  for (size_t i = 0; i < pairs; ++i) {
    // A slot whose even item is not a condition stays a node with no filter and no property, and
    // that node passes.
    Compiled::Node n{nullptr, TZRKFilterKind::Integer, nullptr, false, 0};
    // Worked example: the items A, OR, B, AND, C, OR make three pairs. The OR after A closes {A},
    // the AND keeps B and C together, and the final OR is ignored, so the chain means A or (B and
    // C).
    if (auto* f = dynamic_cast<TZRKFilter*>(FItems[2 * i].get())) {
      n.Filter = f;
      n.Kind = f->Kind();
      // Recorded so that IsObjectAvailable notices a later SetField or SetOperation. Either may
      // change the property, the cost, or whether the condition is a pattern.
      n.FieldStamp = f->FieldStamp();
      const TZRKPublishedProp* p = FClass ? FClass->FindProperty(f->Field()) : nullptr;
      // When the condition cannot read the property, Prop stays null and the node passes.
      if (p && Readable(n.Kind, p)) n.Prop = p;
      // Only patterns that evaluation will actually read are collected for compiling.
      if (n.Prop && (n.Kind == TZRKFilterKind::RegExpString ||
                     (n.Kind == TZRKFilterKind::String && f->Operation() == cmpRegExp)))
        c->Patterns.push_back(static_cast<TZRKStringFilter*>(f));
    }
    group.push_back(n);
    // The last join takes no part; otherwise OR closes the group, AND (or an
    // object that is no join word) continues it.
    if (i + 1 < pairs) {
      auto* j = dynamic_cast<TZRKJoinMethod*>(FItems[2 * i + 1].get());
      if (j && j->GetJoinMethod() == jmtOR) flush();
    }
  }
  flush();
  // A chain with fewer than two items has no whole pair, so it passes every message.
  c->PassAll = c->Nodes.empty();
  FCompiled = std::move(c);
  FNeedRebuild = false;
}

void TZRKFilterController::SetVerdicts(std::shared_ptr<const TZRKChainVerdicts> verdicts,
                                       int slot) {
  FVerdicts = std::move(verdicts);
  FVerdictSlot = slot;
  // Records the edit count now; any later edit anywhere in the program makes IsObjectAvailable
  // ignore these answers.
  FVerdictEdits = TZRKFilter::EditCount();
}

bool TZRKFilterController::SameChainAs(const TZRKFilterController& other) const {
  // Items are compared position by position, so the same conditions in another order make a
  // different chain.
  if (FClass != other.FClass || FItems.size() != other.FItems.size()) return false;
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TZRKBasePersistent* a = FItems[i].get();
    const TZRKBasePersistent* b = other.FItems[i].get();
    const auto* fa = dynamic_cast<const TZRKFilter*>(a);
    const auto* fb = dynamic_cast<const TZRKFilter*>(b);
    // A condition facing a join, or two conditions of different classes, make the chains differ.
    // SameValue is called only after the classes match, which its cast needs.
    if (fa || fb) {
      if (!fa || !fb || fa->ClassType() != fb->ClassType() || fa->Field() != fb->Field() ||
          fa->Operation() != fb->Operation() || !fa->SameValue(*fb))
        return false;
      continue;
    }
    const auto* ja = dynamic_cast<const TZRKJoinMethod*>(a);
    const auto* jb = dynamic_cast<const TZRKJoinMethod*>(b);
    // Two items that are neither conditions nor both joins also count as a difference.
    if (!ja || !jb || ja->GetJoinMethod() != jb->GetJoinMethod()) return false;
  }
  return true;
}

bool TZRKFilterController::TestsProperty(std::u16string_view name) const {
  for (const auto& item : FItems)
    if (const auto* f = dynamic_cast<const TZRKFilter*>(item.get()); f && f->Field() == name)
      return true;
  return false;
}

bool TZRKFilterController::IsObjectAvailable(const TZRKLogMessage& message) {
  // Verdicts are consulted only while the edit count equals the one recorded by SetVerdicts.
  if (FVerdicts && FVerdictEdits == TZRKFilter::EditCount()) {
    const int answer = FVerdicts->Answer(message, FVerdictSlot);
    // A negative answer means the row holds nothing for this message. 0 rejects the message and
    // any other value passes it.
    if (answer >= 0) return answer != 0;
  }
  if (FNeedRebuild) Rebuild();
  const Compiled& c = *FCompiled;
  if (c.PassAll) return true;
  // PatternsReadyAt starts at UINT64_MAX, so the first evaluation compiles every pattern; after
  // that, patterns compile again only after some edit. When PrepareRegExp throws, PatternsReadyAt
  // is not updated, so the next call compiles again and raises again.
  if (c.PatternsReadyAt != TZRKFilter::EditCount()) {
    const uint64_t edits = TZRKFilter::EditCount();
    for (TZRKStringFilter* f : c.Patterns) f->PrepareRegExp();
    // Written through FCompiled because c is a const reference to the same object.
    FCompiled->PatternsReadyAt = edits;
  }

  const Compiled::Node* n = c.Nodes.data();
  const Compiled::Node* const end = n + c.Nodes.size();
  while (n != end) {
    if (n->Filter && n->Filter->FieldStamp() != n->FieldStamp) {
      // A condition's field was changed in place: resolve the chain again.
      Rebuild();
      // Rebuild records the current stamps, so the repeated call passes this check and evaluates
      // from the start, verdicts included.
      return IsObjectAvailable(message);
    }
    bool ok = true;
    // A node without a property keeps ok true, so it never rejects a message.
    if (n->Prop) {
      const TZRKPublishedProp& p = *n->Prop;
      switch (n->Kind) {
        case TZRKFilterKind::String:
          ok = static_cast<TZRKStringFilter*>(n->Filter)->Accept(p.ReadText(message));
          break;
        case TZRKFilterKind::RegExpString:
          ok = static_cast<TZRKRegExpStringFilter*>(n->Filter)->Accept(p.ReadText(message));
          break;
        case TZRKFilterKind::Integer:
          ok = static_cast<TZRKIntegerFilter*>(n->Filter)->Accept(
              static_cast<int32_t>(static_cast<uint32_t>(p.ReadOrdinal(message))));
          break;
        case TZRKFilterKind::Real:
          ok = static_cast<TZRKRealFilter*>(n->Filter)->Accept(p.ReadFloat(message));
          break;
        case TZRKFilterKind::Enum:
          ok = static_cast<TZRKEnumFilter*>(n->Filter)->Accept(
              p.TypeInfo->Name, static_cast<uint8_t>(p.ReadOrdinal(message)));
          break;
        case TZRKFilterKind::SubType:
          ok = static_cast<TZRKLogMessageSubTypeFilter*>(n->Filter)->Accept(p.ReadGuid(message));
          break;
      }
    }
    // The last node of a group decides that group: a pass ends the evaluation with true, and a
    // failure moves on to the next group.
    if (n->GroupEnd) {
      if (ok) return true;
      ++n;
    } else if (ok) {
      ++n;
    } else {
      while (!n->GroupEnd) ++n;
      ++n;
    }
  }
  // Every group failed.
  return false;
}

std::u16string TZRKFilterController::AsString() const {
  std::u16string out = u"SELECT FROM ";
  if (FClass) out += FClass->Name;
  out += u" WHERE ";
  // Every item but the last is written, each followed by a space. In a chain of whole pairs, the
  // last item is the trailing join.
  for (size_t i = 0; i + 1 < FItems.size(); ++i) {
    out += FItems[i]->AsString();
    out += u' ';
  }
  return out;
}

void TZRKFilterController::SetAsString(std::u16string_view text) {
  // The chain is cleared first, so a text that fails the head scan or names no known class leaves
  // it empty.
  Clear();
  zrk_views::ChainTextHead head;
  if (!zrk_views::ScanChainHead(text, head)) return;
  TZRKClass cls = FindClass(head.ClassName);
  if (!cls) return;
  // The factory is tied to a class, so it is replaced only when the text names a different one.
  if (cls != FClass) {
    FClass = cls;
    FFactory = std::make_unique<TZRKFiltersFactory>(cls);
  }
  zrk_views::ChainItemScanner items(head.Body);
  for (zrk_views::ChainTextItem item; items.Next(item);) {
    std::unique_ptr<TZRKFilter> f = FFactory->CreateFilter(item.Field);
    if (!f) continue;  // no such property: the condition and its join are dropped
    f->SetField(std::u16string(item.Field));
    // An unknown word gives kNoFilterOperation, which no available set contains.
    f->SetOperation(FilterOperationFromWord(item.Operation));
    f->SetValueAsString(item.Value);
    FItems.push_back(std::move(f));
    // Every join word other than "OR", including a missing one, becomes AND.
    Add(item.Join == u"OR" ? jmtOR : jmtAND);
  }
  Changed();
}

void TZRKFilterController::Assign(const TZRKFilterController& source) {
  if (&source == this) return;
  std::vector<std::unique_ptr<TZRKBasePersistent>> items;
  items.reserve(source.FItems.size());
  for (const auto& it : source.FItems) {
    // Each condition is copied by creating a new object of its own class and assigning into it,
    // which copies field, operation and value. Items that are neither conditions nor joins are not
    // copied.
    if (auto* f = dynamic_cast<const TZRKFilter*>(it.get())) {
      std::unique_ptr<TZRKFilter> copy = f->ClassType()->Create();
      copy->Assign(*f);
      items.push_back(std::move(copy));
    } else if (auto* j = dynamic_cast<const TZRKJoinMethod*>(it.get())) {
      if (j->GetJoinMethod() == jmtAND)
        items.push_back(std::make_unique<TZRKANDJoinMethod>());
      else
        items.push_back(std::make_unique<TZRKORJoinMethod>());
    }
  }
  FItems = std::move(items);
  FClass = source.FClass;
  // A fresh factory is made for the copied class, since the old one may serve another class.
  FFactory = std::make_unique<TZRKFiltersFactory>(FClass);
  FName = source.FName;
  Changed();
}

void TZRKFilterController::SaveToStream(ostro::Stream& stream) const {
  const std::u16string s = AsString();
  std::string bytes;
  bytes.reserve(s.size() * 2);
  // Low byte first: u'A' (0x0041) is written as 0x41, 0x00.
  for (char16_t c : s) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  stream.WriteBuffer(bytes.data(), bytes.size());
}

void TZRKFilterController::LoadFromStream(ostro::Stream& stream) {
  std::u16string s;
  uint8_t b[2];
  while (stream.Read(b, 2) == 2) s += static_cast<char16_t>(b[0] | (b[1] << 8));
  // SetAsString clears the chain first, so an empty stream gives an empty chain.
  SetAsString(s);
}
