/*
 * Turns the ini reader's key tree into two case-blind indexes: a flat list of sections with their
 * name/value pairs, keyed by upper-cased path, and a tree of path levels that lists each key's
 * children in order of first appearance. Load parses bytes with TKwIniFile and hands the result to
 * Build, and LoadText encodes text as UTF-8 and goes through Load. Find, Value and SubKeys all
 * fold names through Upper before comparing. DataSetTree reads the "Main" and "Fields" parts of a
 * loaded store into a display tree.
 */
#include "plugins/decode/IniText.h"

#include "foundation/IniFile.h"
#include "foundation/Utf.h"

namespace ostro::viewers {
namespace {
// Only ASCII a to z are folded; every other character, accented letters included, stays as it is.
std::u16string Upper(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return out;
}
}  // namespace

// Clear leaves one empty root node, so FNodes[0] exists for AddPath and NodeOf. A
// default-constructed object has no nodes until Clear or Load runs.
void TZRKIniText::Clear() {
  FSections.clear();
  FSectionIndex.clear();
  FNodes.clear();
  FNodes.emplace_back();
}

void TZRKIniText::Load(const uint8_t* data, size_t size) {
  TKwIniFile ini;
  ini.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                    TKwIniFormat::Payload);
  Build(ini);
}

void TZRKIniText::LoadText(std::u16string_view text) {
  const std::string bytes = Utf16ToUtf8(text);
  Load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Walks the path one level at a time, split at each backslash, and adds any level that is missing.
// Levels match without regard to case and keep the first spelling seen. For example, "Fields\Text"
// then "FIELDS\Num" puts both under one node named "Fields". An empty part, such as the middle of
// "A\\B", makes a node with an empty name.
void TZRKIniText::AddPath(std::u16string_view path) {
  int node = 0;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find(u'\\', start);
    const std::u16string_view part = path.substr(
        start, slash == std::u16string_view::npos ? std::u16string_view::npos : slash - start);
    std::u16string key = Upper(part);
    auto it = FNodes[node].ChildIndex.find(key);
    int child;
    if (it == FNodes[node].ChildIndex.end()) {
      child = static_cast<int>(FNodes.size());
      FNodes.emplace_back();
      FNodes.back().Name = std::u16string(part);
      // The map finds a child by name, and Children keeps the order the children first appeared
      // in.
      FNodes[node].ChildIndex.emplace(std::move(key), child);
      FNodes[node].Children.push_back(child);
    } else {
      child = it->second;
    }
    node = child;
    if (slash == std::u16string_view::npos) break;
    start = slash + 1;
  }
}

void TZRKIniText::Build(const TKwIniFile& ini) {
  Clear();
  // Every key in file order, parents before their sub-keys; a key that holds
  // values, or nothing at all, is a section. Values before the first section
  // belong to none. The reader stops paths at a fixed depth, so the walk is
  // bounded.
  std::vector<const TKwIniKey*> pending;
  for (size_t i = ini.Root().KeyCount(); i-- > 0;) pending.push_back(&ini.Root().Key(i));
  while (!pending.empty()) {
    const TKwIniKey* key = pending.back();
    pending.pop_back();
    const std::u16string path = key->Path().substr(1);  // no leading "\"
    AddPath(path);
    // Paths that differ only in case share one section, which keeps the first spelling, and their
    // values are appended in walk order.
    if (key->ValueCount() > 0 || key->KeyCount() == 0) {
      std::u16string upper = Upper(path);
      auto it = FSectionIndex.find(upper);
      if (it == FSectionIndex.end()) {
        // The section's index is the list size taken before the push_back below, which is the
        // position the new section lands at.
        it = FSectionIndex.emplace(std::move(upper), FSections.size()).first;
        FSections.push_back(Section{path, {}});
      }
      Section& section = FSections[it->second];
      for (size_t v = 0; v < key->ValueCount(); ++v)
        section.Keys.emplace_back(key->Value(v).Name, key->Value(v).Text);
    }
    for (size_t i = key->KeyCount(); i-- > 0;) pending.push_back(&key->Key(i));
  }
}

const TZRKIniText::Section* TZRKIniText::Find(std::u16string_view path) const {
  auto it = FSectionIndex.find(Upper(path));
  return it == FSectionIndex.end() ? nullptr : &FSections[it->second];
}

// Keys are scanned in order and the first case-blind match wins, so a repeated key yields its
// first value. Each call upper-cases every name it compares.
const std::u16string* TZRKIniText::Value(std::u16string_view section,
                                         std::u16string_view key) const {
  const Section* s = Find(section);
  if (!s) return nullptr;
  const std::u16string k = Upper(key);
  for (const auto& [name, value] : s->Keys)
    if (Upper(name) == k) return &value;
  return nullptr;
}

// An empty path names the root. Every level must already exist, otherwise the result is -1.
int TZRKIniText::NodeOf(std::u16string_view path) const {
  if (FNodes.empty()) return -1;
  int node = 0;
  if (path.empty()) return node;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find(u'\\', start);
    const std::u16string_view part = path.substr(
        start, slash == std::u16string_view::npos ? std::u16string_view::npos : slash - start);
    auto it = FNodes[node].ChildIndex.find(Upper(part));
    if (it == FNodes[node].ChildIndex.end()) return -1;
    node = it->second;
    if (slash == std::u16string_view::npos) return node;
    start = slash + 1;
  }
}

// Names come back in their stored spelling, not upper-cased.
std::vector<std::u16string> TZRKIniText::SubKeys(std::u16string_view path) const {
  std::vector<std::u16string> out;
  const int node = NodeOf(path);
  if (node < 0) return out;
  for (int c : FNodes[node].Children) out.push_back(FNodes[c].Name);
  return out;
}

// A missing "Main" section leaves the Main node without children. A field without a given value
// shows an empty string, because the lambda turns a null from Value into "".
std::vector<TZRKTreeNode> DataSetTree(const TZRKIniText& ini) {
  std::vector<TZRKTreeNode> out;
  TZRKTreeNode main{u"Main", {}, {}};
  if (const auto* s = ini.Find(u"Main"))
    for (const auto& [k, v] : s->Keys) main.Children.push_back({k, v, {}});
  out.push_back(std::move(main));

  TZRKTreeNode fields{u"Fields", {}, {}};
  for (const std::u16string& kind : ini.SubKeys(u"Fields")) {
    TZRKTreeNode kindNode{kind, {}, {}};
    const std::u16string kindPath = u"Fields\\" + kind;
    // Each field's path is Fields\kind\field built from stored spellings; the lookups fold case
    // anyway.
    for (const std::u16string& field : ini.SubKeys(kindPath)) {
      const std::u16string fieldPath = kindPath + u"\\" + field;
      auto value = [&](std::u16string_view key) {
        const std::u16string* v = ini.Value(fieldPath, key);
        return v ? *v : std::u16string();
      };
      kindNode.Children.push_back({field,
                                   {},
                                   {{u"Date Type", value(u"DateType"), {}},
                                    {u"Date Size", value(u"Size"), {}},
                                    {u"Required", value(u"required"), {}}}});
    }
    fields.Children.push_back(std::move(kindNode));
  }
  out.push_back(std::move(fields));
  return out;
}

}  // namespace ostro::viewers
