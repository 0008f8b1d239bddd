// A hierarchical key/value store kept as ini text: the console's settings file
// ("settings.ini") and the ini texts that producers attach to messages (data
// set structures, objects, system information, exception reports).
//
// The store is a tree of keys. Every key holds values, in the order they were
// created, and sub-keys, also in creation order. A key is reached by a path
// whose levels are joined by "\": "\A\B" is absolute (from the root), "A\B" is
// relative to the current key. Values are typed (integer, Boolean, text, list
// of texts); in the file every value is text, so reading a value back as
// another type converts it.
//
// The text form (what SaveToBytes writes, every line ending in CR LF):
//
//   ;Automatically generated file. DO NOT MODIFY!!!
//   <values of the root key, if any>
//
//   [A]
//   Name=text            integers in decimal, Booleans "true"/"false"
//   List[0]=first        a list: one line per entry, counted from 0
//   List[1]=second
//   just text            a value whose name is empty or starts with "#"
//
//   [A\B]                sub-keys follow their parent, depth-first
//
// Reading (LoadFromBytes) takes one of two formats:
//
//   TKwIniFormat::SettingsFile  what the writer above produces. UTF-8 (a
//       UTF-8 byte-order mark is skipped). "Name[i]=text" lines build list
//       values; a line without "=" is a value with an empty name; a name seen
//       twice in one key keeps its first place and takes the later text.
//   TKwIniFormat::Payload  a producer's ini text. UTF-8 unless a byte-order
//       mark says UTF-16 (little- or big-endian). "Name[i]" is an ordinary
//       name; a line without "=" is a value named by the whole line with empty
//       text; every line is kept, so a name may appear more than once (lookups
//       by name find the first).
//
// Both formats: lines end at CR LF, a lone LF or a lone CR; empty lines, lines
// of blanks only and lines that begin with ";" are skipped; a line that begins
// with "[" opens a key: anything from a ";" on is dropped, the path is what
// lies between "[" and the last "]" (to the end of the line when there is no
// "]"), taken from the root whatever its leading "\"s; empty levels are
// skipped. Blanks around names, values and key names are kept. Invalid UTF-8
// becomes U+FFFD. Reading never throws on what the text holds: a key path
// deeper than MaxDepth levels is a bad line, and the values under it are
// dropped until the next key line.
//
// Reading a producer's ini text (a viewer, an exporter):
//
//   TKwIniFile ini;
//   ini.LoadFromBytes(data, TKwIniFormat::Payload);
//   for (size_t i = 0; i < ini.Root().KeyCount(); ++i) {        // every section
//     const TKwIniKey& section = ini.Root().Key(i);
//     for (size_t v = 0; v < section.ValueCount(); ++v)
//       Show(section.Value(v).Name, section.Value(v).Text);      // in file order
//   }
//   if (const TKwIniKey* stack = ini.FindKey(u"\\CallStack"))    // "[CallStack\0]" ...
//     for (size_t i = 0; i < stack->KeyCount(); ++i) {
//       const TKwIniValue* file = stack->Key(i).FindValue(u"FileName");  // nullptr: missing
//       ...
//     }
//
// The settings file (read once at start, written once at the end):
//
//   TKwIniFile settings(folder + "/settings.ini");
//   settings.LoadFromFile(&error);         // a missing file is an empty store
//   settings.OpenKey(u"\\Section", true);  // now current; relative paths start here
//   settings.WriteInteger(u"Value", 5);
//   settings.UpdateFile(&error);           // writes only when something changed
//
// Names of keys and values are compared exactly (as file names are on this
// system). Names given to the writer should hold no line break, no "=" (value
// names) and no "]" or ";" (key names), and value names should not begin with
// "[" or ";": the text form has no escapes, so such names come back
// differently. Line breaks inside value texts are written as spaces, so a text
// can never break the file's structure.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum class TKwIniFormat { SettingsFile, Payload };

enum class TKwIniValueKind { ivInteger, ivBoolean, ivText, ivTextList };

struct TKwIniValue {
  std::u16string Name;
  TKwIniValueKind Kind = TKwIniValueKind::ivText;
  std::u16string Text;                // the text form; empty for lists
  std::vector<std::u16string> Items;  // the entries of a list
};

// One key of the store. Keys are made and changed through TKwIniFile; this
// class is the read side, for walking a document (an exporter listing the
// sub-keys of "\CallStack", a viewer showing every section).
class TKwIniKey {
 public:
  explicit TKwIniKey(std::u16string name = {}, TKwIniKey* parent = nullptr);
  ~TKwIniKey();
  TKwIniKey(const TKwIniKey&) = delete;
  TKwIniKey& operator=(const TKwIniKey&) = delete;

  const std::u16string& Name() const { return FName; }
  TKwIniKey* Parent() const { return FParent; }
  // "\A\B"; the root's path is "\".
  std::u16string Path() const;
  // Levels below the root (the root is 0).
  int Depth() const;

  size_t ValueCount() const { return FValues.size(); }
  const TKwIniValue& Value(size_t index) const { return FValues[index]; }
  // The first value of that name, or nullptr.
  const TKwIniValue* FindValue(std::u16string_view name) const;

  size_t KeyCount() const { return FKeys.size(); }
  const TKwIniKey& Key(size_t index) const { return *FKeys[index]; }
  TKwIniKey& Key(size_t index) { return *FKeys[index]; }
  // The sub-key of that name (one level, no "\"), or nullptr.
  const TKwIniKey* FindKey(std::u16string_view name) const;
  TKwIniKey* FindKey(std::u16string_view name);

 private:
  friend class TKwIniFile;
  TKwIniValue* FindValueForWrite(std::u16string_view name);
  TKwIniValue& AddValue(TKwIniValue value);
  TKwIniKey& AddKey(std::u16string name);
  bool RemoveValue(std::u16string_view name);
  bool RemoveKey(TKwIniKey* key);
  void ClearAll();
  void ReindexValues();

  std::u16string FName;
  TKwIniKey* FParent;
  std::vector<TKwIniValue> FValues;
  std::vector<std::unique_ptr<TKwIniKey>> FKeys;
  std::unordered_map<std::u16string, size_t> FValueIndex;  // name -> first value
  std::unordered_map<std::u16string, TKwIniKey*> FKeyIndex;
};

class TKwIniFile {
 public:
  // Paths deeper than this are not read (a bad line) and cannot be opened.
  static constexpr int MaxDepth = 64;
  static constexpr const char* WarningLine = "Automatically generated file. DO NOT MODIFY!!!";

  TKwIniFile();
  explicit TKwIniFile(std::string fileName);
  ~TKwIniFile();
  TKwIniFile(const TKwIniFile&) = delete;
  TKwIniFile& operator=(const TKwIniFile&) = delete;

  // ---- the file -------------------------------------------------------
  const std::string& FileName() const { return FFileName; }
  void SetFileName(std::string fileName) { FFileName = std::move(fileName); }

  // Replaces the store with FileName's content (settings format). A missing
  // file leaves the store empty and counts as success. A file that exists but
  // cannot be read leaves the store empty and returns false with the reason in
  // *error. Lines it cannot make sense of are skipped. Clears Modified; the
  // current key becomes the root.
  bool LoadFromFile(std::string* error = nullptr);

  // Writes FileName through the safe file save when Modified is set, then
  // clears Modified. True when nothing had to be written or the write worked;
  // false (file left as it was, Modified kept) with the reason in *error.
  bool UpdateFile(std::string* error = nullptr);

  // Writes the text form to path through the safe file save; throws
  // ostro::StreamError when that fails. Does not change Modified.
  void SaveToFile(const std::string& path) const;

  // ---- text form ------------------------------------------------------
  // Replaces the store with the text in bytes (the store is emptied first).
  // Never throws on what the bytes hold. Clears Modified; the current key
  // becomes the root.
  void LoadFromBytes(std::string_view bytes, TKwIniFormat format = TKwIniFormat::SettingsFile);
  // The text form described at the top of this file, in UTF-8.
  std::string SaveToBytes() const;

  // Empties the store (sets Modified when it held anything).
  void Clear();
  // Set by every change that alters the text form.
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }

  // ---- keys -----------------------------------------------------------
  const TKwIniKey& Root() const { return *FRoot; }
  const TKwIniKey& CurrentKey() const { return *FCurrent; }
  std::u16string CurrentPath() const { return FCurrent->Path(); }

  // Makes the key at path current; with create, missing keys on the way are
  // made. False (current key unchanged) when the key is missing and create is
  // off, or the path is deeper than MaxDepth. An empty path or "\" is the root.
  bool OpenKey(std::u16string_view path, bool create);
  // The root becomes current.
  void CloseKey() { FCurrent = FRoot.get(); }
  // The key at path (absolute, or relative to the current key), or nullptr.
  const TKwIniKey* FindKey(std::u16string_view path) const;
  bool KeyExists(std::u16string_view path) const { return FindKey(path) != nullptr; }
  // Removes the key with its values and sub-keys. The root cannot be removed
  // (it is emptied instead). When the current key was inside, its parent
  // chain is walked up to the removed key's parent, which becomes current.
  bool DeleteKey(std::u16string_view path);

  // ---- values of the current key --------------------------------------
  bool ValueExists(std::u16string_view name) const;
  bool DeleteValue(std::u16string_view name);

  // The value as a decimal integer (optional sign; "0x" or "$" for
  // hexadecimal); defaultValue when missing, a list, or not a number that
  // fits in 64 bits.
  int64_t ReadInteger(std::u16string_view name, int64_t defaultValue) const;
  // "true"/"false" (any case), or an integer (non-zero is true);
  // defaultValue otherwise.
  bool ReadBool(std::u16string_view name, bool defaultValue) const;
  // The text of a value that is not a list; defaultValue otherwise.
  std::u16string ReadString(std::u16string_view name, std::u16string_view defaultValue = {}) const;
  // A list's entries; a single text value gives a list of one; missing gives
  // an empty list.
  std::vector<std::u16string> ReadStrings(std::u16string_view name) const;

  void WriteInteger(std::u16string_view name, int64_t value);
  void WriteBool(std::u16string_view name, bool value);
  void WriteString(std::u16string_view name, std::u16string_view value);
  void WriteStrings(std::u16string_view name, const std::vector<std::u16string>& items);

 private:
  TKwIniKey* Resolve(std::u16string_view path, bool create);
  void Write(std::u16string_view name, TKwIniValueKind kind, std::u16string text,
             std::vector<std::u16string> items);

  std::string FFileName;
  std::unique_ptr<TKwIniKey> FRoot;
  TKwIniKey* FCurrent;
  bool FModified = false;
};

// Parses decimal (optional sign) or hexadecimal ("0x"/"$") integer text;
// nothing when it is not a number or does not fit.
std::optional<int64_t> KwParseIniInteger(std::u16string_view text);

// Whether bytes are an ini document as producers write one, strictly: they
// decode (UTF-8, or the encoding of their byte-order mark) and hold no NUL;
// every line that is not empty, blank or a ";" comment either opens a key
// ("[" with a "]" before any ";") or is a value (holds "="). Readers that must
// tell such a document from other data ask this before LoadFromBytes; why
// gets the first fault ("Line 3 opens a key without \"]\"").
bool KwIsIniDocument(std::string_view bytes, std::string* why = nullptr);
