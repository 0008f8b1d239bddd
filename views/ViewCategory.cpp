/*
 * Stores a category's caption in a "category" element and reads it back; a null node empties the
 * caption.
 */
#include "views/ViewCategory.h"

IZRKXmlElementPtr TZRKViewCategory::GetAsXml() {
  IZRKXmlElementPtr element = CreateXmlElement(u"category");
  element->SetAttr(u"caption", FCaption);
  return element;
}

void TZRKViewCategory::SetAsXml(const IZRKXmlNodePtr& node) {
  FCaption = node ? node->GetAttr(u"caption") : std::u16string();
}
