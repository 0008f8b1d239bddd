/*
 * Keeps a process-wide, mutex-guarded map of compiled-in blobs keyed by case-folded type and name,
 * filled by RegisterResource and read by FindResource and ResourceNames.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace ostro::platform {
namespace {

// Upper-cases ASCII a-z (c - 32) and joins type and name with a NUL, so "rcdata","Logo" and
// "RCDATA","LOGO" share one key, and every key of one type starts with the type followed by NUL.
std::string Key(std::string_view type, std::string_view name) {
  std::string key;
  key.reserve(type.size() + name.size() + 1);
  for (char c : type) key.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
  key.push_back('\0');
  for (char c : name) key.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
  return key;
}

struct Table {
  std::mutex mutex;
  // The value keeps the name as given in the latest registration, for listing, beside the bytes.
  std::map<std::string, std::pair<std::string, std::span<const uint8_t>>> blobs;
};

// Built on first use: registrars in other translation units run during static
// initialisation in no fixed order.
Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

void RegisterResource(std::string_view type, std::string_view name,
                      std::span<const uint8_t> bytes) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  t.blobs[Key(type, name)] = {std::string(name), bytes};
}

std::optional<std::span<const uint8_t>> FindResource(std::string_view name, std::string_view type) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  auto it = t.blobs.find(Key(type, name));
  if (it == t.blobs.end()) return std::nullopt;
  return it->second.second;
}

std::vector<std::string> ResourceNames(std::string_view type) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  // Key(type, "") is the type's prefix; keys sort bytewise, so all of that type lie together from
  // lower_bound on.
  std::string prefix = Key(type, "");
  std::vector<std::string> names;
  for (auto it = t.blobs.lower_bound(prefix);
       it != t.blobs.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    names.push_back(it->second.first);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ostro::platform
