/*
 * Keeps a lock-guarded list of layout classes that refuses duplicate names, and creates layouts by
 * name from it. The global registry is built on first use: its lock is added to the fork guard,
 * and the binary and pattern layouts are registered.
 */
#include "logmsg/LogLayoutManager.h"

#include "foundation/Utf.h"
#include "logmsg/LogBinaryLayout.h"
#include "logmsg/LogException.h"
#include "logmsg/LogPatternLayout.h"
#include "logmsg/internal/ForkGuard.h"

void TZRKLogLayoutManager::RegisterLayoutClass(TZRKLogLayoutClass cls) {
  std::lock_guard lock(FLock);
  for (const auto& c : FClasses)
    if (c.name == cls.name)
      throw EZRKLogException("Transport " + ostro::U8(cls.name) + " is already registered");
  FClasses.push_back(std::move(cls));
}

const TZRKLogLayoutClass* TZRKLogLayoutManager::FindLayoutClass(std::u16string_view name) const {
  std::lock_guard lock(FLock);
  for (const auto& c : FClasses)
    if (c.name == name) return &c;
  return nullptr;
}

std::unique_ptr<TZRKLogCustomLayout> TZRKLogLayoutManager::CreateLayout(
    std::u16string_view name) const {
  const TZRKLogLayoutClass* cls = FindLayoutClass(name);
  // Null both when no class has that name and when its create function is empty.
  return cls && cls->create ? cls->create() : nullptr;
}

std::vector<std::u16string> TZRKLogLayoutManager::LayoutNames() const {
  std::lock_guard lock(FLock);
  std::vector<std::u16string> names;
  for (const auto& c : FClasses) names.push_back(c.name);
  return names;
}

void TZRKLogLayoutManager::AddToForkGuard() {
  ostro::logmsg::AddForkLeafLock(&FLock);
}

// Never freed: transports that are freed while the program ends may still
// look layouts up.
TZRKLogLayoutManager& GlobalLayoutManager() {
  // The lambda runs once, on the first call; the language makes that initialisation thread-safe.
  static TZRKLogLayoutManager* manager = [] {
    auto* m = new TZRKLogLayoutManager;
    m->AddToForkGuard();
    m->RegisterLayoutClass(MakeLayoutClass<TZRKLogBinaryLayout>());
    m->RegisterLayoutClass(MakeLayoutClass<TZRKLogPatternLayout>());
    return m;
  }();
  return *manager;
}
