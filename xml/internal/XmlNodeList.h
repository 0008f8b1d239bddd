// The two node lists: the live list of a node's children, and a snapshot.
#pragma once

#include <memory>
#include <vector>

#include "xml/internal/XmlNodeCore.h"

namespace ostro::xml {

// Follows the children of its node as they change; keeps the node alive.
class XmlChildList final : public IZRKXmlNodeList {
 public:
  explicit XmlChildList(std::shared_ptr<const XmlNodeCore> owner) : owner_(std::move(owner)) {}
  int Count() const override { return static_cast<int>(owner_->children.size()); }
  IZRKXmlNodePtr Item(int index) const override;

 private:
  std::shared_ptr<const XmlNodeCore> owner_;
};

class XmlNodeSnapshot final : public IZRKXmlNodeList {
 public:
  explicit XmlNodeSnapshot(std::vector<std::shared_ptr<XmlNodeCore>> nodes)
      : nodes_(std::move(nodes)) {}
  int Count() const override { return static_cast<int>(nodes_.size()); }
  IZRKXmlNodePtr Item(int index) const override;

 private:
  std::vector<std::shared_ptr<XmlNodeCore>> nodes_;
};

}  // namespace ostro::xml
