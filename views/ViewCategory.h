// A folder of the views tree: holds views and further categories.
#pragma once

#include <string>

#include "views/XmlSerializable.h"

class TZRKViewCategory : public IZRKXMLSerializable {
 public:
  explicit TZRKViewCategory(std::u16string caption = {}) : FCaption(std::move(caption)) {}

  const std::u16string& Caption() const { return FCaption; }
  void SetCaption(std::u16string caption) { FCaption = std::move(caption); }

  // <category caption="..."/>; the tree appends the category's rules and
  // items into it.
  IZRKXmlElementPtr GetAsXml() override;
  void SetAsXml(const IZRKXmlNodePtr& node) override;

 private:
  std::u16string FCaption;
};
