/*
 * Builds a plug-in from a module's filled-in description, copying each action with its handler and
 * typed parameters, and each GUID, into a new TZRKPlugin. TZRKGuid parses text into a GUID or
 * throws.
 */
#include "plugins/core/PluginModule.h"

#include "plugins/core/PluginErrors.h"

void TZRKGuid::SetText(std::u16string_view text) {
  auto g = ostro::Guid::Parse(text);
  if (!g) throw EParserError("Wrong GUID format");
  Guid = *g;
}

void TZRKPluginModule::Loaded() {
  // A second call keeps the first plug-in and changes nothing.
  if (FPlugin) return;
  TZRKRef<TZRKPlugin> plugin(new TZRKPlugin(Author, Description, MajorVersion, MinorVersion));
  for (const TZRKPluginAction& item : Actions) {
    TZRKAction* a = plugin->AddAction(item.Name);
    a->OnPerformAction = item.OnPerformAction;
    for (const TZRKPluginParameter& p : item.Parameters) {
      TZRKParameter* param = a->AddParameter(p.Name);
      param->SetParameterType(p.ParamType);
      param->SetIsOptional(p.IsOptional);
    }
  }
  for (const TZRKGuid& g : Guids) plugin->AddIdentifier(g.Guid);
  FPlugin = plugin;
}
