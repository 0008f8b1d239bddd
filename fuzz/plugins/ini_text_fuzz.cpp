// Ini text of object and data-set payloads, and the data-set tree made of it.
#include <cstddef>
#include <cstdint>

#include "plugins/decode/IniText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ostro::viewers::TZRKIniText ini;
  ini.Load(data, size);
  const auto tree = ostro::viewers::DataSetTree(ini);
  if (tree.size() != 2) __builtin_trap();
  for (const auto& s : ini.Sections()) (void)ini.SubKeys(s.Name);
  return 0;
}
