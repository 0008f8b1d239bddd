// A hierarchical ini document read into memory: a tree of keys, each holding
// named values in the order read and sub-keys in the order first met.
//
// The text: lines end with CR LF, LF or CR. An empty line (or one of blanks
// only) and a line that begins with ";" are skipped. A line that begins with
// "[" opens a key: anything from a ";" on is dropped, the name is what stands
// between the "[" and the first "]" after it, and it is a path whose levels
// are separated by "\" ("[Fields\ftData\Name]" is the key Name inside
// ftData inside Fields; empty levels are skipped, "[]" is the top key). Any
// other line is a value of the current key: its name, "=", its text; blanks
// around both are kept. Values before the first "[" line belong to the top
// key. A key opened twice gathers the values of both places; a value named
// twice keeps its first place and its last text.
//
// Bytes are decoded as UTF-8 unless they start with a byte-order mark
// (UTF-8, UTF-16 little- or big-endian), which selects the encoding. Names
// of keys and values are compared without regard to ASCII case.
//
// A text that is not such a document (bytes that do not decode, a NUL
// character, a "[" line without "]", another line without "=") is refused as
// a whole: the reader then holds nothing and says why. Keys are held in one
// flat list, so neither reading nor freeing recurses, whatever the depth of
// the paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TKwIniText {
 public:
  struct Value {
    std::u16string Name;
    std::u16string Text;
  };

  class Key {
   public:
    const std::u16string& Name() const { return FName; }
    // None for the top key.
    const Key* Parent() const { return FParent; }
    const std::vector<Value>& Values() const { return FValues; }
    const std::vector<const Key*>& SubKeys() const { return FSubKeys; }
    // None when the key holds no value of that name.
    const Value* FindValue(std::u16string_view name) const;
    // The value's text, or `defaultText` when the key holds no such value.
    std::u16string ReadString(std::u16string_view name, std::u16string_view defaultText = {}) const;
    const Key* FindSubKey(std::u16string_view name) const;

   private:
    friend class TKwIniText;
    std::u16string FName;
    const Key* FParent = nullptr;
    std::vector<Value> FValues;
    std::vector<const Key*> FSubKeys;
    // Folded names to positions in FValues and to sub-keys.
    std::unordered_map<std::u16string, size_t> FValueIndex;
    std::unordered_map<std::u16string, Key*> FSubKeyIndex;
  };

  TKwIniText();
  ~TKwIniText();
  TKwIniText(const TKwIniText&) = delete;
  TKwIniText& operator=(const TKwIniText&) = delete;

  // Replaces the content with the document the bytes hold. Returns false when
  // they hold none (see above); the reader is then empty and Error() tells why.
  bool LoadFromBytes(std::string_view bytes);
  // The same for text already decoded.
  bool LoadFromText(std::u16string_view text);
  void Clear();

  // Why the last load refused its input; empty after a load that worked.
  const std::string& Error() const { return FError; }

  const Key& Root() const { return *FRoot; }
  // The key at a path of names separated by "\" (a leading "\" is allowed;
  // every path starts at the top key); none when there is no such key.
  const Key* FindKey(std::u16string_view path) const;
  // The text of a value of the key at path, or `defaultText` when either is
  // missing.
  std::u16string ReadString(std::u16string_view path, std::u16string_view name,
                            std::u16string_view defaultText = {}) const;

 private:
  bool Fail(std::string reason);
  Key* SubKey(Key& parent, std::u16string_view name);

  std::vector<std::unique_ptr<Key>> FKeys;  // every key; FKeys[0] is the top key
  Key* FRoot = nullptr;
  std::string FError;
};
