/*
 * Holds the state every node kind shares and the operations of the public interface built on it.
 * Each node owns its children through shared_ptr and points to its parent with a raw pointer,
 * which is reset whenever a child leaves a list. An element's only text sits in its own value
 * until its first child arrives; ValueToChild then turns that value into a text node. The Node*
 * functions check the node kind, names and the document rules before changing anything. Trees are
 * freed and cleared through Dismantle, which works level by level without recursion.
 */
#include "xml/internal/XmlNodeCore.h"

#include "foundation/Utf.h"
#include "xml/internal/XmlNodeList.h"
#include "xml/internal/XmlNodeOf.h"
#include "xml/internal/XmlNodeOps.h"

namespace ostro::xml {

namespace {

// Children whose last owner is the list are taken apart one level at a time,
// so that freeing a deep tree does not recurse.
void Dismantle(std::vector<std::shared_ptr<XmlNodeCore>> pending) {
  // Each popped node loses its parent pointer. When `c` is its only owner, its children move into
  // `pending` and its list is emptied, so its destructor has nothing to recurse into. A node a
  // caller still holds keeps its whole subtree.
  while (!pending.empty()) {
    std::shared_ptr<XmlNodeCore> c = std::move(pending.back());
    pending.pop_back();
    c->parent = nullptr;
    if (c.use_count() == 1) {
      for (auto& g : c->children) pending.push_back(std::move(g));
      c->children.clear();
    }
  }
}

}  // namespace

// Children of a node already taken apart by Dismantle are empty here, so nested destructors stay
// shallow.
XmlNodeCore::~XmlNodeCore() {
  Dismantle(std::move(children));
}

IZRKXmlElementPtr XmlNodeCore::ElementPtr() {
  if (type != xntElement) return nullptr;
  // The aliasing constructor shares ownership with the node. shared_from_this needs the node to be
  // owned by a shared_ptr already, which NewElement and NewCharNode ensure with make_shared.
  return IZRKXmlElementPtr(shared_from_this(), static_cast<XmlElementNode*>(this));
}

XmlNodeCore* XmlNodeCore::Of(IZRKXmlNode* node) {
  // Gives null for an IZRKXmlNode implemented outside this model; NodeAppendChild refuses such
  // nodes.
  return dynamic_cast<XmlNodeCore*>(node);
}

XmlAttr* XmlNodeCore::FindAttr(std::u16string_view attrName) {
  for (XmlAttr& a : attrs)
    if (a.name == attrName) return &a;
  return nullptr;
}

const XmlAttr* XmlNodeCore::FindAttr(std::u16string_view attrName) const {
  for (const XmlAttr& a : attrs)
    if (a.name == attrName) return &a;
  return nullptr;
}

// An existing attribute keeps its place and only its value changes; a new one goes to the end,
// which gives the first-set order. The reference is invalidated by the next attribute added.
XmlValue& XmlNodeCore::AttrSlot(std::u16string_view attrName) {
  if (XmlAttr* a = FindAttr(attrName)) return a->value;
  attrs.push_back(XmlAttr{std::u16string(attrName), XmlValue()});
  return attrs.back().value;
}

void XmlNodeCore::Append(std::shared_ptr<XmlNodeCore> child) {
  // Remove checks that the child's parent is this node, so the parent is set only afterwards. A
  // child already here is removed and appended again, which moves it to the end; the `child`
  // argument keeps it alive meanwhile.
  if (child->parent) child->parent->Remove(child.get());
  child->parent = this;
  children.push_back(std::move(child));
}

int XmlNodeCore::Remove(XmlNodeCore* child) {
  if (!child || child->parent != this) return -1;
  for (size_t k = 0; k < children.size(); ++k) {
    if (children[k].get() == child) {
      // `keep` holds the node until its parent pointer is cleared; if it was the last owner, the
      // node is freed when the function returns.
      std::shared_ptr<XmlNodeCore> keep = std::move(children[k]);
      children.erase(children.begin() + static_cast<std::ptrdiff_t>(k));
      keep->parent = nullptr;
      return static_cast<int>(k);
    }
  }
  return -1;
}

void XmlNodeCore::ClearChildren() {
  // Parent pointers are cleared first, so children that callers still hold no longer point here;
  // the list is emptied before Dismantle runs.
  for (auto& c : children) c->parent = nullptr;
  std::vector<std::shared_ptr<XmlNodeCore>> old = std::move(children);
  children.clear();
  Dismantle(std::move(old));
}

void XmlNodeCore::ValueToChild() {
  // Only for an element with a non-empty value and no children. For example, an element with the
  // value "abc" that gets an element child ends with the children #text "abc" and then the new
  // element.
  if (type != xntElement || value.empty() || !children.empty()) return;
  Append(NewCharNode(xntText, {}, value));
  value.clear();
}

std::u16string XmlNodeCore::CoreNodeName() const {
  switch (type) {
    case xntElement:
    case xntProcessingInstruction:
      return name;
    case xntText:
      return u"#text";
    case xntCData:
      return u"#cdata-section";
    case xntComment:
      return u"#comment";
    case xntDocument:
      return u"#document";
  }
  return {};
}

std::u16string XmlNodeCore::CoreText() const {
  // Nodes without children give their own value, so do elements that have never had any children
  // added.
  if (!IsContainer() || children.empty()) return value;
  // The texts of the leaves below, in document order: text nodes, CDATA
  // sections and the own values of elements without children.
  std::u16string out;
  struct Frame {
    const XmlNodeCore* node;
    size_t next;
  };
  std::vector<Frame> stack{{this, 0}};
  while (!stack.empty()) {
    // `f` is looked up again on each pass, because push_back may move the stack's frames. For
    // `<a>x<b>y</b><c/>z</a>` the result is "x y z": the empty `c` adds nothing, and comments and
    // processing instructions are skipped.
    Frame& f = stack.back();
    if (f.next >= f.node->children.size()) {
      stack.pop_back();
      continue;
    }
    const XmlNodeCore* c = f.node->children[f.next++].get();
    const std::u16string* piece = nullptr;
    if (c->type == xntElement) {
      if (!c->children.empty()) {
        stack.push_back({c, 0});
        continue;
      }
      piece = &c->value;
    } else if (c->type == xntText || c->type == xntCData) {
      piece = &c->value;
    }
    if (piece && !piece->empty()) {
      if (!out.empty()) out.push_back(u' ');
      out += *piece;
    }
  }
  return out;
}

void XmlNodeCore::CoreSetText(std::u16string_view text) {
  // Elements lose all children; character nodes only get a new value, which for a processing
  // instruction is its data.
  if (type == xntDocument) ThrowNotImplemented();
  if (type == xntElement) ClearChildren();
  value.assign(text);
}

std::shared_ptr<XmlNodeCore> NewElement(std::u16string_view name) {
  auto e = std::make_shared<XmlElementNode>();
  e->name.assign(name);
  return e;
}

std::shared_ptr<XmlNodeCore> NewCharNode(TZRKXmlNodeType type, std::u16string_view name,
                                         std::u16string_view value) {
  auto n = std::make_shared<XmlCharNode>(type);
  n->name.assign(name);
  n->value.assign(value);
  return n;
}

// ---- operations of the public interface

void ThrowNotImplemented() {
  throw EZRKXmlError(XmlNotImplementedText);
}

namespace {

void CheckName(std::u16string_view name, const char* what) {
  if (!IsXmlName(name))
    throw EZRKXmlError(std::string("Invalid ") + what + " name \"" + U8(name) + "\"");
}

bool HasElementChild(const XmlNodeCore& node, const XmlNodeCore* except) {
  for (const auto& c : node.children)
    if (c->type == xntElement && c.get() != except) return true;
  return false;
}

// What a document may hold: one element, comments and processing instructions.
void CheckDocumentChild(const XmlNodeCore& doc, TZRKXmlNodeType type, const XmlNodeCore* node) {
  // Only documents are restricted. Passing the appended node as the exception lets a root already
  // in the document be appended again, which moves it to the end.
  if (doc.type != xntDocument) return;
  if (type == xntText || type == xntCData)
    throw EZRKXmlError("A document holds no text outside its root element");
  if (type == xntElement && HasElementChild(doc, node))
    throw EZRKXmlError("A document has only one root element");
}

}  // namespace

IZRKXmlNodeListPtr LiveChildList(const XmlNodeCore& node) {
  return std::make_shared<XmlChildList>(node.shared_from_this());
}

void NodeAppendChild(XmlNodeCore& node, const IZRKXmlNodePtr& child) {
  if (!node.IsContainer()) ThrowNotImplemented();
  if (!child) throw EZRKXmlError("No node to append");
  XmlNodeCore* c = XmlNodeCore::Of(child.get());
  if (!c) throw EZRKXmlError("The node does not belong to this document model");
  if (c->type == xntDocument) throw EZRKXmlError("A document cannot become a child");
  // Walks up from the receiving node: appending `a` to its own child `b` visits `b`, then `a`, and
  // throws.
  for (const XmlNodeCore* p = &node; p; p = p->parent)
    if (p == c) throw EZRKXmlError("A node cannot become a child of itself or of its descendants");
  // Every check comes before ValueToChild, so a refused append leaves the node unchanged.
  CheckDocumentChild(node, c->type, c);
  node.ValueToChild();
  node.Append(c->shared_from_this());
}

IZRKXmlElementPtr NodeAppendElement(XmlNodeCore& node, std::u16string_view name) {
  if (!node.IsContainer()) ThrowNotImplemented();
  CheckName(name, "element");
  CheckDocumentChild(node, xntElement, nullptr);
  node.ValueToChild();
  auto e = NewElement(name);
  node.Append(e);
  return e->ElementPtr();
}

IZRKXmlNodePtr NodeAppendChar(XmlNodeCore& node, TZRKXmlNodeType type, std::u16string_view name,
                              std::u16string_view value) {
  if (!node.IsContainer()) ThrowNotImplemented();
  if (type == xntProcessingInstruction) {
    CheckName(name, "processing instruction target");
    // "xml" in any case is the declaration's, which only opens a document.
    const bool reserved = name.size() == 3 && (name[0] | 0x20) == u'x' &&
                          (name[1] | 0x20) == u'm' && (name[2] | 0x20) == u'l';
    if (reserved && (node.type != xntDocument || !node.children.empty()))
      throw EZRKXmlError("Only the declaration at the start of a document is named xml");
  }
  CheckDocumentChild(node, type, nullptr);
  node.ValueToChild();
  auto n = NewCharNode(type, name, value);
  node.Append(n);
  return n->Ptr();
}

IZRKXmlNodeListPtr NodeSelect(const XmlNodeCore& node, std::u16string_view name, bool singleOnly) {
  // A name that is not a plain name, such as a path, is refused. The result holds shared_ptrs, so
  // later changes of the children do not alter it; with no match the list is empty.
  if (!IsXmlName(name)) ThrowNotImplemented();
  std::vector<std::shared_ptr<XmlNodeCore>> found;
  for (const auto& c : node.children) {
    if (c->type == xntElement && c->name == name) {
      found.push_back(c);
      if (singleOnly) break;
    }
  }
  return std::make_shared<XmlNodeSnapshot>(std::move(found));
}

std::u16string NodeAttrName(const XmlNodeCore& node, int index) {
  if (index < 0 || static_cast<size_t>(index) >= node.attrs.size())
    throw EZRKXmlError(XmlIndexOutOfRangeText);
  return node.attrs[static_cast<size_t>(index)].name;
}

// An absent name is ignored; the other attributes keep their order.
void NodeRemoveAttr(XmlNodeCore& node, std::u16string_view name) {
  for (auto it = node.attrs.begin(); it != node.attrs.end(); ++it) {
    if (it->name == name) {
      node.attrs.erase(it);
      return;
    }
  }
}

XmlValue& NodeAttrSlot(XmlNodeCore& node, std::u16string_view name) {
  if (node.type != xntElement) ThrowNotImplemented();
  // Only a new attribute's name is checked; any node that is not an element throws.
  if (!node.FindAttr(name)) CheckName(name, "attribute");
  return node.AttrSlot(name);
}

bool NodeGetBool(const XmlNodeCore& node, std::u16string_view name, bool defaultValue) {
  const XmlAttr* a = node.FindAttr(name);
  if (!a) return defaultValue;
  // Typed values convert directly; only text is parsed, and text that does not parse gives the
  // default.
  switch (a->value.kind) {
    case XmlValue::Bool:
      return a->value.b;
    case XmlValue::Int:
      return a->value.i != 0;
    case XmlValue::Float:
    case XmlValue::DateTime:
      return a->value.d != 0;
    case XmlValue::Text:
      break;
  }
  bool out;
  return ParseBool(a->value.text, out) ? out : defaultValue;
}

int32_t NodeGetInt(const XmlNodeCore& node, std::u16string_view name, int32_t defaultValue) {
  const XmlAttr* a = node.FindAttr(name);
  if (!a) return defaultValue;
  if (a->value.kind == XmlValue::Int) return a->value.i;
  int32_t out;
  // Every other kind is turned into text and parsed; text the parser refuses gives the default.
  return ParseInt(a->value.AsText(), out) ? out : defaultValue;
}

double NodeGetFloat(const XmlNodeCore& node, std::u16string_view name, double defaultValue) {
  const XmlAttr* a = node.FindAttr(name);
  if (!a) return defaultValue;
  if (a->value.kind == XmlValue::Float || a->value.kind == XmlValue::DateTime) return a->value.d;
  // An integer converts directly; text is parsed.
  if (a->value.kind == XmlValue::Int) return a->value.i;
  double out;
  return ParseFloat(a->value.AsText(), out) ? out : defaultValue;
}

double NodeGetDateTime(const XmlNodeCore& node, std::u16string_view name, double defaultValue) {
  const XmlAttr* a = node.FindAttr(name);
  if (!a) return defaultValue;
  // Unlike the float reader, an integer is not taken directly but goes through its text.
  if (a->value.kind == XmlValue::Float || a->value.kind == XmlValue::DateTime) return a->value.d;
  double out;
  return ParseDateTime(a->value.AsText(), out) ? out : defaultValue;
}

}  // namespace ostro::xml
