// Objects of the views file that write themselves as one XML element and read
// themselves back from it: categories, views, markers, marker lists, auto-view
// rules and the views tree.
#pragma once

#include "foundation/Guid.h"
#include "xml/XmlDocument.h"

// The interface's identifier, for code that asks objects for it by GUID.
inline constexpr ostro::Guid IID_IZRKXMLSerializable{
    0xCBE1ECA3, 0x7A4D, 0x4D7D, {0x85, 0x57, 0xE6, 0x23, 0xB5, 0x7C, 0xC1, 0x64}};

class IZRKXMLSerializable {
 public:
  virtual ~IZRKXMLSerializable() = default;
  // A new element (made with CreateXmlElement, belonging to no document) that
  // describes the object, or null when the object is not to be stored.
  virtual IZRKXmlElementPtr GetAsXml() = 0;
  // Reads the object back from an element GetAsXml made. Absent attributes
  // read as false, empty or 0.
  virtual void SetAsXml(const IZRKXmlNodePtr& node) = 0;
};
