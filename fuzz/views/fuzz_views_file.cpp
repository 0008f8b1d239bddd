// The views file reader: whatever bytes "zrkviews.xml" holds, reading it gives
// a consistent views tree and rule list or a clean error, and what was read
// can be written and read again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "foundation/Stream.h"
#include "views/MTree.h"
#include "views/TriggerList.h"
#include "views/ViewsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TZRKMTree tree;
  TZRKTriggerList rules(tree);
  try {
    IZRKXmlDocumentPtr doc = CreateXmlDocument();
    ostro::ViewStream stream(data, size);
    doc->LoadFromStream(stream);
    TZRKViewsFile::Read(doc, tree, &rules);
  } catch (const std::exception&) {
    // Malformed XML, a chain with a bad GUID, ...: a clean error is fine, but
    // the tree must still be consistent.
  }
  if (!tree.CheckSanity().empty()) {
    std::fprintf(stderr, "views tree damaged: %s\n", tree.CheckSanity().c_str());
    std::abort();
  }
  for (int i = 0; i < rules.Count(); ++i) rules.Item(i)->RootCategory();

  // Write what was read and read it back: the second reading must succeed.
  IZRKXmlDocumentPtr written = TZRKViewsFile::Build(tree, &rules);
  const std::string bytes = written->SaveToBytes();
  TZRKMTree again;
  TZRKTriggerList againRules(again);
  IZRKXmlDocumentPtr doc = CreateXmlDocument();
  ostro::ViewStream stream(bytes.data(), bytes.size());
  doc->LoadFromStream(stream);
  TZRKViewsFile::Read(doc, again, &againRules);
  if (again.ItemCount() != tree.ItemCount() || againRules.Count() != rules.Count()) {
    std::fprintf(stderr, "views tree changed on a second reading\n");
    std::abort();
  }
  return 0;
}
