/*
 * Converts an object's published properties to and from XML. WriteProps walks the class's property
 * list, lets each value property write itself or store a text, and writes every ordinal as an
 * attribute made by OrdText. ReadProps goes the other way: attributes first, then element
 * children, with ordinal texts read back by ParseOrd through the shared value tokenizer, so spaces
 * and "$" hexadecimal integers are accepted wherever a number is. Each property is read inside its
 * own try block, and a failure is re-raised with the class and property name in front, which ends
 * the whole read at that property.
 */
#include "dockstyles/core/XmlProps.h"

#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/ValueObject.h"
#include "dockstyles/core/ValueParser.h"
#include "foundation/Utf.h"

using ostro::U16;
using ostro::U8;
using namespace ostro::dockstyles;

std::u16string TXmlUtils::OrdText(const TZRKPropInfo& prop, int32_t value) {
  switch (prop.Kind) {
    case pkBool:
      return value ? u"True" : u"False";
    case pkEnum:
      // A value with no name is written as its decimal number, which ParseOrd still accepts as an
      // index.
      if (prop.Enum && value >= 0 && static_cast<size_t>(value) < prop.Enum->Names.size())
        return U16(prop.Enum->Names[value]);
      return U16(std::to_string(value));
    case pkSet: {
      std::u16string s = u"[";
      bool first = true;
      // Bit i of value selects name i, so 5 with names A, B, C gives "[A,C]". Bits beyond the name
      // list are not written, and a null Enum or an empty value gives "[]".
      for (size_t i = 0; prop.Enum && i < prop.Enum->Names.size(); ++i) {
        if (!((value >> i) & 1)) continue;
        if (!first) s += u',';
        s += U16(prop.Enum->Names[i]);
        first = false;
      }
      return s + u"]";
    }
    default:
      return U16(std::to_string(value));
  }
}

// Booleans and enumerations take either a name or an in-range index; sets take a bracketed name
// list; bytes take 0 to 255. Every form must be followed by the end of the text.
int32_t TXmlUtils::ParseOrd(const TZRKPropInfo& prop, std::u16string_view text) {
  TZRKValueParser p(text);
  switch (prop.Kind) {
    case pkBool:
    case pkEnum: {
      const TZRKEnumInfo& names = prop.Kind == pkBool ? BooleanEnum : *prop.Enum;
      int32_t v = -1;
      if (p.Token() == vtIdent) {
        for (size_t i = 0; i < names.Names.size(); ++i) {
          // The loop does not stop at the first match, so if two names match the same identifier,
          // the later index wins.
          if (p.IdentIs(names.Names[i])) v = static_cast<int32_t>(i);
        }
        if (v < 0) TZRKValueParser::Fail();
        p.Next();
      } else {
        v = p.ExpectInteger();
        if (v < 0 || static_cast<size_t>(v) >= names.Names.size()) TZRKValueParser::Fail();
      }
      p.ExpectEof();
      return v;
    }
    case pkSet: {
      int32_t v = 0;
      p.Expect(vtOpenBlock);
      // An empty list "[]" yields 0.
      if (p.Token() != vtCloseBlock) {
        for (;;) {
          if (p.Token() != vtIdent) TZRKValueParser::Fail();
          for (size_t i = 0; i < prop.Enum->Names.size(); ++i) {
            // An identifier that matches no name adds no bit and raises no error.
            if (p.IdentIs(prop.Enum->Names[i])) v |= 1 << i;
          }
          p.Next();
          if (p.Token() != vtComma) break;
          p.Next();
        }
      }
      p.Expect(vtCloseBlock);
      p.ExpectEof();
      return v;
    }
    case pkByte: {
      const int32_t v = p.ExpectInteger();
      p.ExpectEof();
      // This range check comes after ExpectEof, so "300 x" fails on its syntax before its range is
      // looked at.
      if (v < 0 || v > 255) TZRKValueParser::Fail();
      return v;
    }
    default:
      // Fail never returns, so no value is needed after the switch.
      TZRKValueParser::Fail();
  }
}

void TXmlUtils::WriteProps(const TZRKStyleObject& object, IZRKXmlNode& node) {
  for (const TZRKPropInfo* prop : object.ClassInfo().Props()) {
    // A null Stored callback means the property is always written.
    if (prop->Stored && !prop->Stored(object)) continue;
    const std::u16string name = U16(prop->Name);
    if (IsValueKind(prop->Kind)) {
      std::u16string text;
      // When WriteValue returns false, the text it filled is stored as the attribute; otherwise
      // the value property has already put itself into the node.
      if (!object.ValueProp(*prop)->WriteValue(node, name, text)) node.SetAttr(name, text);
    } else {
      node.SetAttr(name, OrdText(*prop, object.OrdProp(*prop)));
    }
  }
}

void TXmlUtils::ReadProps(TZRKStyleObject& object, const IZRKXmlNodePtr& node,
                          const TFilter& filter) {
  const TZRKClassInfo& info = object.ClassInfo();
  auto prefix = [&](std::u16string_view name) {
    // The prefix is only built when an error is re-raised, as "ClassName.AttrName".
    return std::string(info.ClassName()) + "." + U8(name);
  };
  for (int i = 0; i < node->AttrCount(); ++i) {
    const std::u16string name = node->AttrName(i);
    // Filtered names are skipped before lookup, so they never raise "property not found".
    if (filter && filter(name)) continue;
    try {
      const TZRKPropInfo* prop = info.FindProp(name);
      if (!prop) throw EZRKDockStyles(PropertyNotFoundText);
      const std::u16string text = node->GetAttr(name);
      if (IsValueKind(prop->Kind)) {
        if (!object.ValueProp(*prop)->ReadText(text)) throw EZRKDockStyles(InvalidValueText);
      } else {
        object.SetOrdProp(*prop, ParseOrd(*prop, text));
      }
    } catch (const std::exception&) {
      RethrowPrefixed(prefix(name));
    }
  }
  const IZRKXmlNodeListPtr children = node->ChildNodes();
  for (int i = 0; i < children->Count(); ++i) {
    const IZRKXmlNodePtr child = children->Item(i);
    if (child->NodeType() != xntElement) continue;
    const std::u16string name = child->NodeName();
    try {
      const TZRKPropInfo* prop = info.FindProp(name);
      if (!prop) throw EZRKDockStyles(PropertyNotFoundText);
      // Only states may appear as child elements. Any other value kind given as an element is
      // refused, while ordinals take the element's text.
      if (prop->Kind == pkState) {
        if (!object.ValueProp(*prop)->ReadNode(child)) throw EZRKDockStyles(InvalidValueText);
      } else if (IsValueKind(prop->Kind)) {
        throw EZRKDockStyles(InvalidValueText);
      } else {
        object.SetOrdProp(*prop, ParseOrd(*prop, child->Text()));
      }
    } catch (const std::exception&) {
      RethrowPrefixed(prefix(name));
    }
  }
}
