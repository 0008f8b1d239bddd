// The keys of the ini store (declared in IniFile.h).
#include <algorithm>

#include "foundation/IniFile.h"

TKwIniKey::TKwIniKey(std::u16string name, TKwIniKey* parent)
    : FName(std::move(name)), FParent(parent) {}

TKwIniKey::~TKwIniKey() = default;

// Collects the chain from this key up to, but not including, the root, then joins it in reverse.
// For B under A under the root, the chain is [B, A] and the path is "\A\B".
std::u16string TKwIniKey::Path() const {
  if (!FParent) return u"\\";
  std::vector<const TKwIniKey*> chain;
  for (const TKwIniKey* k = this; k->FParent; k = k->FParent) chain.push_back(k);
  std::u16string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    path += u'\\';
    path += (*it)->FName;
  }
  return path;
}

int TKwIniKey::Depth() const {
  int depth = 0;
  for (const TKwIniKey* k = this; k->FParent; k = k->FParent) ++depth;
  return depth;
}

const TKwIniValue* TKwIniKey::FindValue(std::u16string_view name) const {
  auto it = FValueIndex.find(std::u16string(name));
  return it == FValueIndex.end() ? nullptr : &FValues[it->second];
}

TKwIniValue* TKwIniKey::FindValueForWrite(std::u16string_view name) {
  auto it = FValueIndex.find(std::u16string(name));
  return it == FValueIndex.end() ? nullptr : &FValues[it->second];
}

const TKwIniKey* TKwIniKey::FindKey(std::u16string_view name) const {
  auto it = FKeyIndex.find(std::u16string(name));
  return it == FKeyIndex.end() ? nullptr : it->second;
}

TKwIniKey* TKwIniKey::FindKey(std::u16string_view name) {
  auto it = FKeyIndex.find(std::u16string(name));
  return it == FKeyIndex.end() ? nullptr : it->second;
}

// The index is taken before push_back because the old size is the new value's position.
// try_emplace leaves an existing entry alone, so with duplicate names FindValue keeps finding the
// first.
TKwIniValue& TKwIniKey::AddValue(TKwIniValue value) {
  FValueIndex.try_emplace(value.Name, FValues.size());
  FValues.push_back(std::move(value));
  return FValues.back();
}

// The key lives in its own heap block, so the raw pointer kept in FKeyIndex stays valid when FKeys
// grows. On a duplicate name the index keeps pointing at the earlier key.
TKwIniKey& TKwIniKey::AddKey(std::u16string name) {
  auto key = std::make_unique<TKwIniKey>(std::move(name), this);
  TKwIniKey* raw = key.get();
  FKeys.push_back(std::move(key));
  FKeyIndex.try_emplace(raw->FName, raw);
  return *raw;
}

// Only the first value of that name is removed. The erase shifts every later position down by one,
// so the whole index is rebuilt rather than patched.
bool TKwIniKey::RemoveValue(std::u16string_view name) {
  auto it = FValueIndex.find(std::u16string(name));
  if (it == FValueIndex.end()) return false;
  FValues.erase(FValues.begin() + static_cast<std::ptrdiff_t>(it->second));
  ReindexValues();
  return true;
}

bool TKwIniKey::RemoveKey(TKwIniKey* key) {
  auto it = std::find_if(FKeys.begin(), FKeys.end(),
                         [key](const std::unique_ptr<TKwIniKey>& k) { return k.get() == key; });
  if (it == FKeys.end()) return false;
  // The index entry is dropped by the key's name before the erase destroys the key, which would
  // also free its whole subtree.
  FKeyIndex.erase(key->FName);
  FKeys.erase(it);
  return true;
}

void TKwIniKey::ClearAll() {
  FValues.clear();
  FKeys.clear();
  FValueIndex.clear();
  FKeyIndex.clear();
}

void TKwIniKey::ReindexValues() {
  FValueIndex.clear();
  // try_emplace keeps the first position of each name, as AddValue does.
  for (size_t i = 0; i < FValues.size(); ++i) FValueIndex.try_emplace(FValues[i].Name, i);
}
