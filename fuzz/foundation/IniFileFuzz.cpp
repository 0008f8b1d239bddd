// The first byte picks the format; the rest is the text. Besides not failing,
// the settings format must be stable: what the writer makes of any input reads
// back to the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/IniFile.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "ini fuzz: %s\n", what);
    std::abort();
  }
}

// Walks every key and value the way a viewer or an exporter would.
size_t Walk(const TKwIniKey& key) {
  size_t seen = key.ValueCount();
  for (size_t i = 0; i < key.ValueCount(); ++i) {
    const TKwIniValue& v = key.Value(i);
    Check(key.FindValue(v.Name) != nullptr, "a value is not found by its name");
  }
  for (size_t i = 0; i < key.KeyCount(); ++i) {
    const TKwIniKey& sub = key.Key(i);
    Check(sub.Parent() == &key, "a key's parent is wrong");
    Check(key.FindKey(sub.Name()) == &sub, "a key is not found by its name");
    Check(sub.Depth() <= TKwIniFile::MaxDepth, "a key is deeper than the limit");
    seen += 1 + Walk(sub);
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TKwIniFormat format = (data[0] & 1) ? TKwIniFormat::Payload : TKwIniFormat::SettingsFile;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  TKwIniFile ini;
  ini.LoadFromBytes(bytes, format);
  Walk(ini.Root());
  std::string first = ini.SaveToBytes();

  TKwIniFile again;
  again.LoadFromBytes(first);
  Walk(again.Root());
  std::string second = again.SaveToBytes();
  if (format == TKwIniFormat::SettingsFile) {
    Check(first == second, "the settings text does not read back to itself");
  }
  TKwIniFile third;
  third.LoadFromBytes(second);
  Check(third.SaveToBytes() == second, "written text does not read back to itself");

  // Reads of every value as each type, through the current key.
  if (ini.Root().KeyCount() > 0) {
    ini.OpenKey(ini.Root().Key(0).Path(), false);
    for (size_t i = 0; i < ini.CurrentKey().ValueCount(); ++i) {
      const std::u16string name = ini.CurrentKey().Value(i).Name;
      (void)ini.ReadInteger(name, 0);
      (void)ini.ReadBool(name, false);
      (void)ini.ReadStrings(name);
    }
  }
  return 0;
}
