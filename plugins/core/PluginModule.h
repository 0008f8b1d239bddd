// The plug-in description a module's author fills instead of calling the
// builder operations: author, version, actions with their parameters and
// handlers, and GUIDs. Loaded() builds the plug-in from it.
#pragma once

#include <string>
#include <vector>

#include "plugins/core/Plugin.h"

struct TZRKPluginParameter {
  std::u16string Name;
  TZRKParameterType ParamType = ptInteger;
  bool IsOptional = false;
};

struct TZRKPluginAction {
  std::u16string Name;
  std::vector<TZRKPluginParameter> Parameters;
  TZRKPerformActionEvent OnPerformAction;
};

struct TZRKGuid {
  ostro::Guid Guid;
  // Braced text; anything else throws EParserError "Wrong GUID format".
  void SetText(std::u16string_view text);
  std::u16string Text() const { return Guid.ToString(); }
};

class TZRKPluginModule {
 public:
  std::u16string Author;
  uint16_t MajorVersion = 0;
  uint16_t MinorVersion = 0;
  std::u16string ProjectFolder;  // kept only
  std::u16string FileName;       // kept only
  std::vector<TZRKPluginAction> Actions;
  std::vector<TZRKGuid> Guids;
  std::u16string Description;

  // Builds the plug-in from the settings above (once).
  void Loaded();
  TZRKPlugin* Plugin() const { return FPlugin.Get(); }
  // What a module's factory hands out; null before Loaded.
  IZRKPlugin* GetPlugin() const { return FPlugin.Get(); }
  // The plug-in's event interface, none before the plug-in exists.
  IZRKPluginEvent* PluginEvent() const { return FPlugin ? FPlugin->EventInterface() : nullptr; }

 private:
  TZRKRef<TZRKPlugin> FPlugin;
};
