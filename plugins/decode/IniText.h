// The ini text of object, information and data-set structure payloads, read
// into sections of keys in file order. Section names are paths whose levels
// are separated by "\"; the path tree answers "which sub-keys does this key
// have" in file order without scanning every section.
//
// The text is read by the one ini reader (foundation/IniFile.h, producers'
// form); this view of it compares names without regard to ASCII case and
// keeps blanks around names and values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TKwIniFile;

namespace ostro::viewers {

class TZRKIniText {
 public:
  struct Section {
    std::u16string Name;
    std::vector<std::pair<std::u16string, std::u16string>> Keys;
  };

  // Empties the store, then reads the bytes (UTF-8 unless a byte-order mark
  // selects another encoding). Sections are in file order, parents before
  // their sub-keys.
  void Load(const uint8_t* data, size_t size);
  void LoadText(std::u16string_view text);
  void Clear();

  const std::vector<Section>& Sections() const { return FSections; }
  // The section of that path, or null.
  const Section* Find(std::u16string_view path) const;
  // The value of key in section, or null.
  const std::u16string* Value(std::u16string_view section, std::u16string_view key) const;
  // The names of the next level below path ("" for the top), in order of
  // first appearance.
  std::vector<std::u16string> SubKeys(std::u16string_view path) const;

 private:
  struct Node {
    std::u16string Name;
    std::vector<int> Children;
    std::unordered_map<std::u16string, int> ChildIndex;  // by upper-cased name
  };
  void Build(const TKwIniFile& ini);
  int NodeOf(std::u16string_view path) const;
  void AddPath(std::u16string_view path);

  std::vector<Section> FSections;
  std::unordered_map<std::u16string, size_t> FSectionIndex;  // by upper-cased name
  std::vector<Node> FNodes;                                  // FNodes[0] is the top
};

// A node of the data-set structure tree: a caption and the second column.
struct TZRKTreeNode {
  std::u16string Caption;
  std::u16string Value;
  std::vector<TZRKTreeNode> Children;
};

// "Main" with its keys and values; "Fields" with one node per field kind,
// each with one node per field holding "Date Type", "Date Size" and
// "Required" (the field's "DateType", "Size" and "required" values).
std::vector<TZRKTreeNode> DataSetTree(const TZRKIniText& ini);

}  // namespace ostro::viewers
