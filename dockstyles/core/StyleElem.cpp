/*
 * Holds an element's properties in two lists indexed by property position. The constructor walks
 * the class's property table and creates a value object for each state, margins, colour, metric or
 * region entry. Other kinds keep only an ordinal that starts at 0. The accessors, the state list
 * and the XML reading and writing all index through the same table.
 */
#include "dockstyles/core/StyleElem.h"

#include "dockstyles/core/DockStyle.h"
#include "dockstyles/core/XmlProps.h"
#include "foundation/Utf.h"

std::string TZRKElemClass::GetName() const {
  return ostro::dockstyles::DerivedClassName(Info.ClassName(), "ELEM");
}

const std::u16string& TZRKElemClass::NameText() const {
  std::call_once(FOnce, [this] { FName = ostro::U16(GetName()); });
  return FName;
}

TZRKStyleElem::TZRKStyleElem(TZRKDockStyle& style, const TZRKClassInfo& info) : FStyle(style) {
  const auto& props = info.Props();
  // Both lists are sized by the table's length, so every property Index must fall below that
  // count.
  FValues.resize(props.size());
  FOrds.assign(props.size(), 0);
  for (const TZRKPropInfo* p : props) {
    switch (p->Kind) {
      case pkState:
        FValues[p->Index] = std::make_unique<TZRKElemState>(*this);
        break;
      case pkDpiMargins:
        FValues[p->Index] = std::make_unique<TZRKDpiMargins>();
        break;
      case pkColor:
        FValues[p->Index] = std::make_unique<TZRKColor>();
        break;
      case pkDpiInt:
        FValues[p->Index] = std::make_unique<TZRKDpiInt>();
        break;
      case pkMargins:
        FValues[p->Index] = std::make_unique<TZRKMargins>();
        break;
      case pkRegion:
        FValues[p->Index] = std::make_unique<TZRKRegion>();
        break;
      // Kinds without a value object leave a null slot, and ValueProp then returns null for them.
      default:
        break;
    }
  }
}

TZRKStyleElem::~TZRKStyleElem() = default;

TZRKValueObject* TZRKStyleElem::ValueProp(const TZRKPropInfo& prop) {
  // at() throws std::out_of_range for an index past the table instead of reading beyond it.
  return FValues.at(prop.Index).get();
}

int32_t TZRKStyleElem::OrdProp(const TZRKPropInfo& prop) const {
  return FOrds.at(prop.Index);
}

void TZRKStyleElem::SetOrdProp(const TZRKPropInfo& prop, int32_t value) {
  FOrds.at(prop.Index) = value;
}

std::vector<TZRKElemState*> TZRKStyleElem::States() const {
  std::vector<TZRKElemState*> states;
  for (const TZRKPropInfo* p : ClassInfo().Props()) {
    // The cast in StateAt holds because the constructor put a TZRKElemState in every pkState slot.
    if (p->Kind == pkState) states.push_back(StateAt(p->Index));
  }
  return states;
}

void TZRKStyleElem::WriteProps(IZRKXmlNode& node) const {
  TXmlUtils::WriteProps(*this, node);
}

void TZRKStyleElem::ReadProps(const IZRKXmlNodePtr& node) {
  TXmlUtils::ReadProps(*this, node);
}
