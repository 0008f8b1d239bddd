// The base of every value a style object publishes: margins, metrics, regions,
// colours and element states. A value has a text form (an attribute of a
// style file) or a node form (a child element; only states have one).
#pragma once

#include <string>
#include <string_view>

#include "xml/XmlDocument.h"

class TZRKValueObject {
 public:
  virtual ~TZRKValueObject() = default;

  // Either gives the value's text (returns false) or appends a child element
  // named name to parent and writes itself into it (returns true).
  virtual bool WriteValue(IZRKXmlNode& parent, std::u16string_view name,
                          std::u16string& text) const = 0;
  // Takes a text; false when the value has no text form. A text in the wrong
  // syntax throws EZRKValueSyntax and leaves the value as it was.
  virtual bool ReadText(std::u16string_view text) { return false; }
  // Takes a node; false when the value has no node form.
  virtual bool ReadNode(const IZRKXmlNodePtr& node) { return false; }
};
