// The generic writer and reader of an object's published properties: value
// properties as attributes (states as child elements), ordinals by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "dockstyles/core/StyleObject.h"
#include "xml/XmlDocument.h"

class TXmlUtils {
 public:
  // Attribute names the reader skips (returns true to skip).
  using TFilter = std::function<bool(std::u16string_view name)>;

  // Every property in order, skipping those whose stored-condition says they
  // hold their default.
  static void WriteProps(const TZRKStyleObject& object, IZRKXmlNode& node);
  // Attributes in document order, then child elements; names are matched
  // without regard to case. A failure is re-raised as "Class.Name: message".
  static void ReadProps(TZRKStyleObject& object, const IZRKXmlNodePtr& node,
                        const TFilter& filter = {});

  // Text forms of ordinal properties.
  static std::u16string OrdText(const TZRKPropInfo& prop, int32_t value);
  // Throws EZRKValueSyntax.
  static int32_t ParseOrd(const TZRKPropInfo& prop, std::u16string_view text);
};
