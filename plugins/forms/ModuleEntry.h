// The two exports of a viewer module, for module authors:
//
//   TZRKRef<IZRKPlugin> MakePlugin() { ... build and return the plug-in ... }
//   ZRK_PLUGIN_MODULE(MakePlugin)
//
// defines "ZRKPluginAbiVersion" (this module's interface version, which
// includes the Qt version it is built with) and the factory "GetZRKPlugin".
// The factory installs the console's string functions before MakePlugin
// runs, and catches whatever MakePlugin throws: the console then sees no
// plug-in and skips the module.
#pragma once

#include <QtGlobal>

#include "plugins/core/PluginInterfaces.h"
#include "plugins/core/ZRKRef.h"

namespace ostro::plugins {
template <class F>
void RunModuleFactory(IZRKPlugin** plugin, void* application, F&& make) noexcept {
  if (!plugin) return;
  *plugin = nullptr;
  const auto* host = static_cast<const ZRKHostApplication*>(application);
  if (!host || host->Size < sizeof(ZRKHostApplication) || !host->Strings) return;
  ZRKInstallStringFunctions(host->Strings);
  try {
    TZRKRef<IZRKPlugin> p = make();
    *plugin = p.Detach();
  } catch (...) {
    *plugin = nullptr;
  }
}
}  // namespace ostro::plugins

#define ZRK_PLUGIN_MODULE(MakePlugin)                                                      \
  extern "C" __attribute__((visibility("default"))) const uint32_t ZRKPluginAbiVersion =   \
      ZRKMakeAbiVersion(ZRKPluginInterfaceRevision, QT_VERSION_MAJOR, QT_VERSION_MINOR);   \
  extern "C" __attribute__((visibility("default"))) void GetZRKPlugin(IZRKPlugin** plugin, \
                                                                      void* application) { \
    ostro::plugins::RunModuleFactory(plugin, application, [] { return MakePlugin(); });    \
  }
