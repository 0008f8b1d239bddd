// Helpers shared by the document model's tests.
#pragma once

#include <string>
#include <string_view>

#include "foundation/Utf.h"
#include "xml/XmlDocument.h"

// Loads text into a new document; lets the exception through.
inline IZRKXmlDocumentPtr ParseXml(std::u16string_view text) {
  auto doc = CreateXmlDocument();
  doc->LoadXML(text);
  return doc;
}

inline IZRKXmlDocumentPtr ParseBytes(std::string_view bytes) {
  auto doc = CreateXmlDocument();
  ostro::ViewStream stream(bytes.data(), bytes.size());
  doc->LoadFromStream(stream);
  return doc;
}

// The message of the exception the call throws, or "no exception".
template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no exception";
}

// Bytes in a readable form for failure messages.
inline std::string Printable(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}
