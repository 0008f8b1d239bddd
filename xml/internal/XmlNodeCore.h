// What every node of the document model holds, and the tree operations.
//
// A node's public face (IZRKXmlNode and its descendants) and its core are one
// object: XmlNodeOf<I> derives from both. The tree links cores: a parent owns
// its children through shared pointers; a child's parent pointer is plain and
// is cleared when the parent dies or lets the child go.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "xml/XmlDocument.h"
#include "xml/internal/XmlValue.h"

namespace ostro::xml {

struct XmlAttr {
  std::u16string name;
  XmlValue value;
};

class XmlNodeCore : public std::enable_shared_from_this<XmlNodeCore> {
 public:
  explicit XmlNodeCore(TZRKXmlNodeType type) : type(type) {}
  virtual ~XmlNodeCore();
  XmlNodeCore(const XmlNodeCore&) = delete;
  XmlNodeCore& operator=(const XmlNodeCore&) = delete;

  // The public face of this node.
  virtual IZRKXmlNode* Face() = 0;
  IZRKXmlNodePtr Ptr() { return IZRKXmlNodePtr(shared_from_this(), Face()); }
  IZRKXmlElementPtr ElementPtr();

  // The core behind a public pointer; none for foreign implementations.
  static XmlNodeCore* Of(IZRKXmlNode* node);

  bool IsContainer() const { return type == xntElement || type == xntDocument; }
  XmlAttr* FindAttr(std::u16string_view attrName);
  const XmlAttr* FindAttr(std::u16string_view attrName) const;
  // Adds or replaces; the caller checks that this is an element.
  XmlValue& AttrSlot(std::u16string_view attrName);

  // Tree operations, checked as the public interface promises.
  void Append(std::shared_ptr<XmlNodeCore> child);
  int Remove(XmlNodeCore* child);
  void ClearChildren();
  // Moves an element's own value into a text child, before children are added.
  void ValueToChild();

  std::u16string CoreNodeName() const;
  std::u16string CoreText() const;
  void CoreSetText(std::u16string_view text);

  const TZRKXmlNodeType type;
  std::u16string name;   // element name or processing-instruction target
  std::u16string value;  // element's own text, or the node's content
  std::vector<XmlAttr> attrs;
  std::vector<std::shared_ptr<XmlNodeCore>> children;
  XmlNodeCore* parent = nullptr;
};

// Makes a detached node of a kind.
std::shared_ptr<XmlNodeCore> NewElement(std::u16string_view name);
std::shared_ptr<XmlNodeCore> NewCharNode(TZRKXmlNodeType type, std::u16string_view name,
                                         std::u16string_view value);

}  // namespace ostro::xml
