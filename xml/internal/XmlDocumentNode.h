// The document: a node whose list holds the declaration and the root element.
#pragma once

#include "xml/internal/XmlNodeOf.h"

namespace ostro::xml {

class XmlDocumentNode final : public XmlNodeOf<IZRKXmlDocument> {
 public:
  // createdEncoding: the encoding named when the document was made, used when
  // a document without declaration is saved (if it is UTF-8 or UTF-16).
  explicit XmlDocumentNode(std::u16string createdEncoding)
      : XmlNodeOf(xntDocument), createdEncoding_(std::move(createdEncoding)) {}

  IZRKXmlElementPtr DocumentElement() const override;
  std::u16string Encoding() const override;
  void LoadXML(std::u16string_view text) override;
  void LoadFromStream(ostro::Stream& stream) override;
  void LoadFromFile(const std::string& path) override;
  void LoadFromResource(std::string_view type, std::string_view name) override;
  void SaveToStream(ostro::Stream& stream) const override;
  void SaveToFile(const std::string& path) const override;
  std::string SaveToBytes() const override;

 private:
  // Empties the document, runs the load, and empties it again if that fails.
  template <class F>
  void Load(F&& load);
  void LoadBytes(const void* data, size_t size);

  std::u16string createdEncoding_;
};

}  // namespace ostro::xml
