// The plug-in manager: an ordered list of plug-ins taken from modules (shared
// libraries exporting a factory) or built into the program, and the relay of
// named events from plug-ins to handlers of the program.
//
// Loading a module never raises: a file that is missing, sits where other
// users may write it, will not load, exports another interface version or no
// factory, or whose factory yields nothing or throws, gives false, and
// LastLoadError() says why. Modules are opened so that they stay mapped until
// the program ends, even after their plug-in is unloaded: Qt may keep
// pointers into a library that made widgets, so no code or data of a module
// ever disappears under it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "plugins/core/Plugin.h"

class TZRKCustomPluginManager;

// The late-bound handle of one plug-in: runs an action by name with
// positional arguments.
class TZRKInvoke {
 public:
  using Arg = std::variant<bool, int32_t, int64_t, double, std::u16string, ostro::Guid>;
  explicit TZRKInvoke(IZRKPlugin* plugin) : FPlugin(plugin) {}
  // The action's result parameter, or none when there is no such action or
  // it answered nothing. Arguments fill the parameters in order.
  TZRKRef<IZRKParameter> Call(std::u16string_view action, const std::vector<Arg>& args) const;

 private:
  TZRKRef<IZRKPlugin> FPlugin;
};

class TZRKCustomPluginManager {
 public:
  // (fileName, load): clear load to skip the file.
  using LoadHandler = std::function<void(const std::string& fileName, bool& load)>;
  using EventHandler = std::function<void(TZRKCustomPluginManager* sender, void* data)>;
  struct EventItem {
    std::u16string Name;
    EventHandler Handler;
  };

  TZRKCustomPluginManager();
  virtual ~TZRKCustomPluginManager();
  TZRKCustomPluginManager(const TZRKCustomPluginManager&) = delete;
  TZRKCustomPluginManager& operator=(const TZRKCustomPluginManager&) = delete;

  bool LoadPlugin(const std::string& fileName);
  // Loads PluginsToLoad in order and stops after the first that fails; the
  // result is that of the last attempt (true for none).
  bool LoadPlugins();
  bool AddPlugin(IZRKPlugin* plugin);
  bool UnloadPlugin(int index);
  bool UnloadPlugins();
  int GetPluginsCount() const { return static_cast<int>(FPlugins.size()); }
  // Throws ERangeError "Index wrong" beyond the last.
  IZRKPlugin* GetPlugin(int index) const;
  const TZRKInvoke& Invokes(int index) const;

  // Completing construction: appends the files matching PathMask (a folder
  // and a wildcard file part) to PluginsToLoad in name order, then runs
  // LoadPlugins when AutoLoading is set.
  void Loaded();

  const std::vector<std::string>& PluginsToLoad() const { return FPluginsToLoad; }
  // Copies the list and loads at once when AutoLoading is set.
  void SetPluginsToLoad(std::vector<std::string> files);

  std::vector<std::string> HostParameters;  // kept only
  std::vector<std::string> PluginModules;   // kept only
  std::vector<EventItem> Events;
  bool AutoLoading = false;
  std::string PathMask;
  LoadHandler OnLoad;

  // Why the last LoadPlugin gave false (empty after a success).
  const std::string& LastLoadError() const { return FLastLoadError; }
  // The interface version modules must export; by default this build's.
  uint32_t RequiredAbiVersion() const { return FRequiredAbiVersion; }
  void SetRequiredAbiVersion(uint32_t version) { FRequiredAbiVersion = version; }
  // Handed to factories as ZRKHostApplication::ToolkitApplication.
  void SetToolkitApplication(void* application) {
    FHostApplication.ToolkitApplication = application;
  }
  bool HasEventCallback() const { return static_cast<bool>(FEventCallback); }

  // The interface version of this build (Qt version from the build).
  static uint32_t BuildAbiVersion();

 protected:
  // Runs the event relay: every event item named like name, in order.
  void RelayEvent(std::u16string_view name, void* data);

 private:
  void EnsureEventCallback();
  bool Fail(std::string reason);

  std::vector<TZRKRef<IZRKPlugin>> FPlugins;
  std::vector<TZRKInvoke> FInvokes;
  std::vector<std::string> FPluginsToLoad;
  TZRKRef<IZRKPluginEvent> FEventCallback;
  std::string FLastLoadError;
  uint32_t FRequiredAbiVersion;
  ZRKHostApplication FHostApplication;
};

class TZRKPluginManager : public TZRKCustomPluginManager {};
