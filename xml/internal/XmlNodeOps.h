// The node operations behind XmlNodeOf, shared by every kind of node.
#pragma once

#include <string_view>

#include "xml/internal/XmlNodeCore.h"

namespace ostro::xml {

std::u16string NodeXml(const XmlNodeCore& node);
IZRKXmlNodeListPtr LiveChildList(const XmlNodeCore& node);
void NodeAppendChild(XmlNodeCore& node, const IZRKXmlNodePtr& child);
IZRKXmlElementPtr NodeAppendElement(XmlNodeCore& node, std::u16string_view name);
IZRKXmlNodePtr NodeAppendChar(XmlNodeCore& node, TZRKXmlNodeType type, std::u16string_view name,
                              std::u16string_view value);
// singleOnly stops at the first match.
IZRKXmlNodeListPtr NodeSelect(const XmlNodeCore& node, std::u16string_view name, bool singleOnly);
std::u16string NodeAttrName(const XmlNodeCore& node, int index);
void NodeRemoveAttr(XmlNodeCore& node, std::u16string_view name);
// The slot of an attribute to set: checks that the node is an element and the
// name an XML name.
XmlValue& NodeAttrSlot(XmlNodeCore& node, std::u16string_view name);
bool NodeGetBool(const XmlNodeCore& node, std::u16string_view name, bool defaultValue);
int32_t NodeGetInt(const XmlNodeCore& node, std::u16string_view name, int32_t defaultValue);
double NodeGetFloat(const XmlNodeCore& node, std::u16string_view name, double defaultValue);
double NodeGetDateTime(const XmlNodeCore& node, std::u16string_view name, double defaultValue);

[[noreturn]] void ThrowNotImplemented();

}  // namespace ostro::xml
