// Objects of the views file that write themselves as one XML element and read
// themselves back from it: categories, views, markers, marker lists, auto-view
// rules and the views tree.
#pragma once

#include "xml/XmlDocument.h"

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
