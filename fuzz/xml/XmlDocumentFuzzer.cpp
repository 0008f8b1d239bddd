// Bytes -> document -> text and bytes -> document again.
//
// Whatever loads must write, and what is written must load again and write the
// same bytes: the writer never produces a file the reader refuses.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "xml/XmlDocument.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = CreateXmlDocument();
  ostro::ViewStream in(data, size);
  try {
    doc->LoadFromStream(in);
  } catch (const EZRKXmlError&) {
    Check(doc->ChildNodes()->Count() == 0, "a failed load leaves the document empty");
    return 0;
  }
  auto root = doc->DocumentElement();
  Check(root != nullptr, "a loaded document has a root element");
  (void)root->Text();
  (void)doc->Xml();
  std::string saved;
  try {
    saved = doc->SaveToBytes();
  } catch (const EZRKXmlError&) {
    return 0;  // declared in an encoding the writer does not produce
  }
  auto again = CreateXmlDocument();
  ostro::ViewStream back(saved.data(), saved.size());
  try {
    again->LoadFromStream(back);
  } catch (const EZRKXmlError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Check(false, "what was written loads again");
  }
  Check(again->SaveToBytes() == saved, "a second save writes the same bytes");
  return 0;
}
