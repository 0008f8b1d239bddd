// The public face of a node: forwards every interface operation to the core.
#pragma once

#include "xml/internal/XmlNodeCore.h"
#include "xml/internal/XmlNodeOps.h"

namespace ostro::xml {

// Every interface operation goes either to the core's own members or to the Node* functions, so a
// node kind only has to choose its interface I. Both bases live in one object, which is what lets
// Face return this and Ptr hand out the core's shared ownership.
template <class I>
class XmlNodeOf : public I, public XmlNodeCore {
 public:
  explicit XmlNodeOf(TZRKXmlNodeType type) : XmlNodeCore(type) {}

  // Converts this to the IZRKXmlNode base of I. Ptr pairs that address with the core's shared
  // ownership, so a public pointer keeps the whole object alive.
  IZRKXmlNode* Face() override { return this; }

  TZRKXmlNodeType NodeType() const override { return type; }
  std::u16string NodeName() const override { return CoreNodeName(); }
  std::u16string Text() const override { return CoreText(); }
  void SetText(std::u16string_view text) override { CoreSetText(text); }
  std::u16string Xml() const override { return NodeXml(*this); }
  IZRKXmlNodePtr ParentNode() const override {
    // Null for a node without a parent, and always null for the document node itself.
    return parent && type != xntDocument ? parent->Ptr() : nullptr;
  }
  // The list reads the children on every call, so it shows appends and removals made after it was
  // taken.
  IZRKXmlNodeListPtr ChildNodes() const override { return LiveChildList(*this); }
  void AppendChild(const IZRKXmlNodePtr& node) override { NodeAppendChild(*this, node); }
  int RemoveChild(const IZRKXmlNodePtr& node) override {
    // A null pointer and a node whose core Of cannot find both reach Remove as nullptr; Remove's
    // checks decide what happens then.
    return Remove(node ? Of(node.get()) : nullptr);
  }
  IZRKXmlElementPtr AppendElement(std::u16string_view name) override {
    return NodeAppendElement(*this, name);
  }
  IZRKXmlNodePtr AppendText(std::u16string_view text) override {
    return NodeAppendChar(*this, xntText, {}, text);
  }
  IZRKXmlNodePtr AppendCDATA(std::u16string_view text) override {
    return NodeAppendChar(*this, xntCData, {}, text);
  }
  IZRKXmlNodePtr AppendComment(std::u16string_view text) override {
    return NodeAppendChar(*this, xntComment, {}, text);
  }
  IZRKXmlNodePtr AppendProcessingInstruction(std::u16string_view target,
                                             std::u16string_view data) override {
    return NodeAppendChar(*this, xntProcessingInstruction, target, data);
  }
  IZRKXmlNodeListPtr SelectNodes(std::u16string_view name) const override {
    return NodeSelect(*this, name, false);
  }
  IZRKXmlElementPtr SelectSingleNode(std::u16string_view name) const override {
    // Runs the same search as SelectNodes but stops at the first match. An empty result gives
    // null; otherwise the match goes through AsXmlElement.
    auto list = NodeSelect(*this, name, true);
    return list->Count() ? AsXmlElement(list->Item(0)) : nullptr;
  }

  int AttrCount() const override { return static_cast<int>(attrs.size()); }
  std::u16string AttrName(int index) const override { return NodeAttrName(*this, index); }
  bool AttrExists(std::u16string_view name) const override { return FindAttr(name) != nullptr; }
  void RemoveAttr(std::u16string_view name) override { NodeRemoveAttr(*this, name); }
  std::u16string GetAttr(std::u16string_view name,
                         std::u16string_view defaultValue) const override {
    const XmlAttr* a = FindAttr(name);
    // A typed value becomes text only here, through AsText; a missing attribute returns a copy of
    // defaultValue.
    return a ? a->value.AsText() : std::u16string(defaultValue);
  }
  void SetAttr(std::u16string_view name, std::u16string_view value) override {
    // NodeAttrSlot checks that this is an element and that the name is an XML name, then returns
    // the existing slot or a new one.
    XmlValue& v = NodeAttrSlot(*this, name);
    v.kind = XmlValue::Text;
    v.text.assign(value);
  }
  bool GetBoolAttr(std::u16string_view name, bool defaultValue) const override {
    return NodeGetBool(*this, name, defaultValue);
  }
  void SetBoolAttr(std::u16string_view name, bool value) override {
    XmlValue& v = NodeAttrSlot(*this, name);
    // The text is cleared because it belongs to Text values only; the bool is turned into "1" or
    // "0" when it is written or read as text.
    v.kind = XmlValue::Bool, v.b = value, v.text.clear();
  }
  int32_t GetIntAttr(std::u16string_view name, int32_t defaultValue) const override {
    return NodeGetInt(*this, name, defaultValue);
  }
  void SetIntAttr(std::u16string_view name, int32_t value) override {
    XmlValue& v = NodeAttrSlot(*this, name);
    v.kind = XmlValue::Int, v.i = value, v.text.clear();
  }
  double GetFloatAttr(std::u16string_view name, double defaultValue) const override {
    return NodeGetFloat(*this, name, defaultValue);
  }
  void SetFloatAttr(std::u16string_view name, double value) override {
    XmlValue& v = NodeAttrSlot(*this, name);
    v.kind = XmlValue::Float, v.d = value, v.text.clear();
  }
  double GetDateTimeAttr(std::u16string_view name, double defaultValue) const override {
    return NodeGetDateTime(*this, name, defaultValue);
  }
  void SetDateTimeAttr(std::u16string_view name, double value) override {
    XmlValue& v = NodeAttrSlot(*this, name);
    // DateTime shares the double with Float. The kind alone decides that it is written in the date
    // form rather than as a number.
    v.kind = XmlValue::DateTime, v.d = value, v.text.clear();
  }
  void SetHexAttr(std::u16string_view name, uint32_t value, int digits) override {
    XmlValue& v = NodeAttrSlot(*this, name);
    // Stored as a Text value, so any later read sees the text HexText produced, not a number.
    v.kind = XmlValue::Text, v.text = HexText(value, digits);
  }
};

// IsContainer is true for this kind and for the document, and NodeAttrSlot accepts only elements.
class XmlElementNode final : public XmlNodeOf<IZRKXmlElement> {
 public:
  XmlElementNode() : XmlNodeOf(xntElement) {}
};

// Text, CDATA section, comment or processing instruction.
class XmlCharNode final : public XmlNodeOf<IZRKXmlNode> {
 public:
  // The type argument chooses the kind. The face is plain IZRKXmlNode, so this node offers no
  // element-only interface.
  explicit XmlCharNode(TZRKXmlNodeType type) : XmlNodeOf(type) {}
};

}  // namespace ostro::xml
