/*
 * Loads plug-ins from shared libraries, or takes ones built into the program, and relays their
 * events to the program's named handlers. The plug-ins sit in two parallel lists: FPlugins holds
 * the owning references and FInvokes holds the call handles, and the same index means the same
 * plug-in in both. LoadPlugin vets a file, opens it, compares its exported interface version, runs
 * its factory with the host record and registers the result; each failure stores a reason and
 * returns false. Loaded turns PathMask into PluginsToLoad, and UnloadPlugin releases a plug-in
 * before closing its module. One event callback is made before the first plug-in joins and is
 * dropped when the list empties.
 */
#include "plugins/core/PluginManager.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

#include "foundation/Utf.h"
#include "platform/Executable.h"
#include "plugins/core/ModuleFiles.h"
#include "plugins/core/PluginErrors.h"

#ifndef OSTRO_PLUGIN_QT_MAJOR
// Without the build's Qt version, both Qt fields are 0, so BuildAbiVersion gives
// ZRKMakeAbiVersion(1, 0, 0) = 0x10000.
#define OSTRO_PLUGIN_QT_MAJOR 0
#endif
#ifndef OSTRO_PLUGIN_QT_MINOR
#define OSTRO_PLUGIN_QT_MINOR 0
#endif

namespace fs = std::filesystem;

// Sets parameters 0 to args.size()-1 in order from args, then performs the action. Parameters past
// the given args are left as they are. A missing action, too few parameters or any exception gives
// an empty reference.
TZRKRef<IZRKParameter> TZRKInvoke::Call(std::u16string_view actionName,
                                        const std::vector<Arg>& args) const {
  try {
    TZRKBStr name(actionName);
    TZRKRef<IZRKAction> action;
    // Out() lets the local reference take over the one reference GetAction hands back.
    if (FPlugin->GetAction(name.Get(), action.Out()) != S_OK || !action) return {};
    for (size_t i = 0; i < args.size(); ++i) {
      // Null here means the action has fewer parameters than args, so the action is not performed.
      auto p = TZRKRef<IZRKParameter>::Adopt(action->GetParameter(static_cast<int32_t>(i)));
      if (!p) return {};
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The branch is picked at compile time for each variant alternative; the final else
            // can only be ostro::Guid. For strings, the temporary text stays the caller's and is
            // freed after the statement.
            if constexpr (std::is_same_v<T, bool>)
              p->SetAsBoolean(v);
            else if constexpr (std::is_same_v<T, int32_t>)
              p->SetAsInteger(v);
            else if constexpr (std::is_same_v<T, int64_t>)
              p->SetAsInt64(v);
            else if constexpr (std::is_same_v<T, double>)
              p->SetAsReal(v);
            else if constexpr (std::is_same_v<T, std::u16string>)
              p->SetAsString(TZRKBStr(v).Get());
            else
              p->SetAsGUID(v);
          },
          args[i]);
    }
    // PerformAction's result carries one reference for the caller, which the returned reference
    // adopts.
    return TZRKRef<IZRKParameter>::Adopt(action->PerformAction());
  } catch (...) {
    return {};
  }
}

// The revision goes in the high half, then one byte each for Qt major and minor; for example,
// revision 1 with Qt 6.4 gives 0x10604.
uint32_t TZRKCustomPluginManager::BuildAbiVersion() {
  return ZRKMakeAbiVersion(ZRKPluginInterfaceRevision, OSTRO_PLUGIN_QT_MAJOR,
                           OSTRO_PLUGIN_QT_MINOR);
}

// The host record tells modules its own size and this build's version, and hands them the
// console's string allocator; ToolkitApplication starts null.
TZRKCustomPluginManager::TZRKCustomPluginManager()
    : FRequiredAbiVersion(BuildAbiVersion()),
      FHostApplication{sizeof(ZRKHostApplication), BuildAbiVersion(), ZRKHostStringFunctions(),
                       nullptr} {}

TZRKCustomPluginManager::~TZRKCustomPluginManager() {
  // UnloadPlugins returns false at the first plug-in it cannot remove, leaving it and the ones
  // after it in the lists.
  UnloadPlugins();
  // A plug-in that did not go: drop it without unloading its module.
  FInvokes.clear();
  FPlugins.clear();
}

// One callback is shared by every plug-in; it captures this, so the events it carries reach this
// manager's Events.
void TZRKCustomPluginManager::EnsureEventCallback() {
  if (!FEventCallback)
    FEventCallback = new TZRKPluginEvent(
        [this](std::u16string_view name, void* data) { RelayEvent(name, data); });
}

// Every matching item runs, in list order, so a name listed twice runs twice.
void TZRKCustomPluginManager::RelayEvent(std::u16string_view name, void* data) {
  for (const EventItem& e : Events)
    if (e.Handler && ostro::plugins::SameText(e.Name, name)) e.Handler(this, data);
}

bool TZRKCustomPluginManager::Fail(std::string reason) {
  FLastLoadError = std::move(reason);
  return false;
}

// The order matters: OnLoad can veto, then the existence and UnsafeModuleReason checks run before
// dlopen, so a refused file's code never runs. The error is cleared first so that it is empty
// after a success.
bool TZRKCustomPluginManager::LoadPlugin(const std::string& fileName) {
  FLastLoadError.clear();
  bool load = true;
  if (OnLoad) OnLoad(fileName, load);
  if (!load) return Fail("skipped by the program");
  std::error_code ec;
  // The error_code overload keeps a path that cannot be examined from throwing; it is reported as
  // missing.
  if (!fs::exists(fileName, ec)) return Fail("the file does not exist");
  if (auto unsafe = ostro::plugins::UnsafeModuleReason(fileName))
    return Fail("not loaded: " + *unsafe);
  EnsureEventCallback();

  // Clears any earlier error so that dlerror below describes this dlopen only.
  dlerror();
  // RTLD_NOW makes unresolved symbols fail here rather than at first use, and RTLD_LOCAL keeps the
  // module's symbols out of later lookups. RTLD_NODELETE keeps the module mapped after dlclose.
  void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    const char* e = dlerror();
    return Fail(std::string("the library cannot be loaded: ") + (e ? e : "unknown reason"));
  }
  // Each failure after a successful dlopen goes through this, so the handle is always closed
  // again.
  auto unload = [&](std::string reason) {
    dlclose(handle);
    return Fail(std::move(reason));
  };
  // The version is an exported uint32_t variable, read through its address.
  const auto* version = static_cast<const uint32_t*>(dlsym(handle, ZRKAbiVersionName));
  if (!version)
    return unload("it exports no interface version (" + std::string(ZRKAbiVersionName) + ")");
  // Only an exact match passes: a module at 0x10605 fails against 0x10604, reported as "revision
  // 1, Qt 6.5" against "revision 1, Qt 6.4".
  if (*version != FRequiredAbiVersion)
    return unload("it was built for interface " + ZRKDescribeAbiVersion(*version) +
                  ", the console needs " + ZRKDescribeAbiVersion(FRequiredAbiVersion));
  void* entry = dlsym(handle, ZRKFactoryName);
  if (!entry) entry = dlsym(handle, ZRKFactoryAltName);
  if (!entry) return unload("it exports no GetZRKPlugin");
  auto factory = reinterpret_cast<ZRKPluginFactory>(entry);

  // The factory fills raw through the out pointer; that reference is adopted below, not added to.
  IZRKPlugin* raw = nullptr;
  try {
    factory(&raw, &FHostApplication);
  } catch (const std::exception& e) {
    return unload(std::string("its factory failed: ") + e.what());
  } catch (...) {
    return unload("its factory failed");
  }
  if (!raw) return unload("its factory yields no plug-in");
  auto plugin = TZRKRef<IZRKPlugin>::Adopt(raw);
  try {
    // The handle kept in the plug-in is what UnloadPlugin later closes.
    plugin->SetHandle(handle);
    plugin->SetFileName(TZRKBStr(ostro::U16(fileName)).Get());
    FPlugins.push_back(plugin);
    // Appended right after FPlugins so that both lists keep matching indexes.
    FInvokes.emplace_back(plugin.Get());
    plugin->EventCallback(FEventCallback.Get());
  } catch (...) {
    // The rollback removes only what this call added, and trims FInvokes if it had grown past
    // FPlugins.
    if (!FPlugins.empty() && FPlugins.back().Get() == plugin.Get()) FPlugins.pop_back();
    if (FInvokes.size() > FPlugins.size()) FInvokes.pop_back();
    // The plug-in reference is released before unload calls dlclose, while its module is still
    // mapped.
    plugin.Reset();
    return unload("it failed while being registered");
  }
  return true;
}

// An empty list gives true.
bool TZRKCustomPluginManager::LoadPlugins() {
  bool result = true;
  for (const std::string& f : FPluginsToLoad) {
    result = LoadPlugin(f);
    if (!result) break;
  }
  return result;
}

// The constructor adds a reference, so the caller keeps its own. A null handle means UnloadPlugin
// never calls dlclose for it, and the file name is the executable's path.
bool TZRKCustomPluginManager::AddPlugin(IZRKPlugin* plugin) {
  if (!plugin) return false;
  try {
    EnsureEventCallback();
    TZRKRef<IZRKPlugin> ref(plugin);
    ref->SetHandle(nullptr);
    ref->SetFileName(TZRKBStr(ostro::U16(ostro::platform::ExecutablePath())).Get());
    FPlugins.push_back(ref);
    ref->EventCallback(FEventCallback.Get());
    FInvokes.emplace_back(ref.Get());
    return true;
  } catch (...) {
    return false;
  }
}

// The handle is read before both entries are erased, which releases the manager's references;
// dlclose comes last. Emptying the list drops the callback, and the next plug-in to join creates a
// new one.
bool TZRKCustomPluginManager::UnloadPlugin(int index) {
  if (index < 0 || index >= GetPluginsCount()) return false;
  try {
    void* handle = FPlugins[static_cast<size_t>(index)]->GetHandle();
    FInvokes.erase(FInvokes.begin() + index);
    // The plug-in (and its forms) go while its module is still there.
    FPlugins.erase(FPlugins.begin() + index);
    if (handle) dlclose(handle);
    if (FPlugins.empty()) FEventCallback.Reset();
    return true;
  } catch (...) {
    return false;
  }
}

bool TZRKCustomPluginManager::UnloadPlugins() {
  while (!FPlugins.empty())
    if (!UnloadPlugin(0)) return false;
  return true;
}

IZRKPlugin* TZRKCustomPluginManager::GetPlugin(int index) const {
  // The pointer is not AddRef'd; it stays valid only while the plug-in remains in the list.
  if (index < 0 || index >= GetPluginsCount()) throw ERangeError("Index wrong");
  return FPlugins[static_cast<size_t>(index)].Get();
}

// The reference points into a vector, so loading or unloading a plug-in can invalidate it.
const TZRKInvoke& TZRKCustomPluginManager::Invokes(int index) const {
  if (index < 0 || index >= static_cast<int>(FInvokes.size())) throw ERangeError("Index wrong");
  return FInvokes[static_cast<size_t>(index)];
}

void TZRKCustomPluginManager::Loaded() {
  if (!PathMask.empty()) {
    const fs::path mask(PathMask);
    const std::string folder = mask.parent_path().string();
    const std::string pattern = mask.filename().string();
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? "." : folder, ec), end;
    for (; !ec && it != end; it.increment(ec))
      if (ostro::plugins::MatchesMask(it->path().filename().string(), pattern))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) FPluginsToLoad.push_back((mask.parent_path() / n).string());
  }
  // The result is dropped; LastLoadError tells why the first failing file stopped the run.
  if (AutoLoading) LoadPlugins();
}

// Replaces the list rather than appending to it.
void TZRKCustomPluginManager::SetPluginsToLoad(std::vector<std::string> files) {
  FPluginsToLoad = std::move(files);
  if (AutoLoading) LoadPlugins();
}
