/*
 * Implements item access for the two list kinds. XmlChildList reads its owner's children at every
 * call, so it follows later changes; XmlNodeSnapshot reads a fixed vector made when the list was
 * created. Both throw the out-of-range text for a bad index.
 */
#include "xml/internal/XmlNodeList.h"

namespace ostro::xml {

IZRKXmlNodePtr XmlChildList::Item(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= owner_->children.size())
    throw EZRKXmlError(XmlIndexOutOfRangeText);
  return owner_->children[static_cast<size_t>(index)]->Ptr();
}

IZRKXmlNodePtr XmlNodeSnapshot::Item(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= nodes_.size())
    throw EZRKXmlError(XmlIndexOutOfRangeText);
  return nodes_[static_cast<size_t>(index)]->Ptr();
}

}  // namespace ostro::xml
