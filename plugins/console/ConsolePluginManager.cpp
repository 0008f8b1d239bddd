/*
 * Builds the console's subtype registry from viewer plug-ins. The constructor loads modules, drops
 * any that fail CheckProtocol, adds the built-ins, then calls Register on each plug-in index in
 * turn. Register fills three structures: FViewerForms, indexed like the plug-in list; FSubTypes,
 * which owns the entries in registration order; and FIndex, which maps a GUID to its position in
 * FSubTypes. GetSubType checks a four-slot cache of raw entry pointers before FIndex. The
 * destructor detaches attached panels, then drops the registry, the cache and the forms before the
 * plug-ins are unloaded.
 */
#include "plugins/console/ConsolePluginManager.h"

#include <QApplication>
#include <algorithm>

#include "foundation/Utf.h"
#include "platform/Executable.h"
#include "plugins/console/ViewerPanel.h"
#include "plugins/core/ModuleFiles.h"
#include "plugins/viewers/ViewerPlugins.h"

namespace {

// More subtypes than any viewer plug-in sensibly handles.
constexpr int32_t kMaxSubTypesPerPlugin = 4096;

// Any answer but S_OK gives an empty reference, so callers only need to test the result.
TZRKRef<IZRKAction> Action(IZRKPlugin* plugin, std::u16string_view name) {
  TZRKRef<IZRKAction> a;
  if (plugin->GetAction(TZRKBStr(name).Get(), a.Out()) != S_OK) return {};
  return a;
}

// PerformAction hands back a reference the caller owns, so Adopt takes it without another AddRef;
// a null answer gives an empty reference.
TZRKRef<IZRKParameter> Run(IZRKAction* action) {
  return TZRKRef<IZRKParameter>::Adopt(action->PerformAction());
}

// The form comes back already counted, as in Run, and is empty when the plug-in has no form by
// that name.
TZRKRef<IZRKPluginForm> ViewerOf(IZRKPlugin* plugin) {
  return TZRKRef<IZRKPluginForm>::Adopt(plugin->GetFormByName(TZRKBStr(u"Viewer").Get()));
}

// Each failed step gives null rather than an error: a null form, a refused query, or an empty
// native interface.
QWidget* WidgetOf(IZRKPluginForm* form) {
  if (!form) return nullptr;
  TZRKRef<IZRKNativeForm> native;
  if (form->QueryInterface(IID_IZRKNativeForm, reinterpret_cast<void**>(native.Out())) != S_OK ||
      !native)
    return nullptr;
  return static_cast<QWidget*>(native->GetTFormInstance());
}

}  // namespace

// Default Options load modules from the program's own folders.
TZRKConsolePluginManager::TZRKConsolePluginManager(QWidget* owner)
    : TZRKConsolePluginManager(owner, Options{}) {}

TZRKConsolePluginManager::TZRKConsolePluginManager(QWidget* owner, Options options)
    : FOwner(owner) {
  SetToolkitApplication(QApplication::instance());
  // Modules are added before the built-ins, so they take the lower plug-in indices that Register
  // visits first.
  if (options.LoadModules)
    LoadModules(options.ModuleFolders
                    ? *options.ModuleFolders
                    : ostro::plugins::ViewerModuleFolders(ostro::platform::ExecutablePath()));
  for (auto& plugin : BuiltInViewerPlugins()) AddPlugin(plugin.Get());
  // Every plug-in, built-in or module, is registered by its index.
  for (int i = 0; i < GetPluginsCount(); ++i) Register(i);
}

TZRKConsolePluginManager::~TZRKConsolePluginManager() {
  // No container keeps a form of a plug-in that goes.
  for (auto& panel : FPanels)
    if (panel) panel->Detach();
  // Entries hold references to plug-in forms, so the registry is emptied before UnloadPlugins.
  FSubTypes.clear();
  FIndex.clear();
  // These point into FSubTypes, which was just cleared; nulling them makes GetSubType skip every
  // slot.
  for (TZRKConsoleSubType*& found : FRecentFound) found = nullptr;
  FViewerForms.clear();
  UnloadPlugins();
}

void TZRKConsolePluginManager::LoadModules(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    for (const std::string& file : ostro::plugins::ListModuleFiles(folder, ".so")) {
      // Each file tried gets exactly one report, in the order the files were tried.
      TZRKModuleReport report{file, false, {}};
      // LoadPlugin appends, so the new plug-in's index is the count before the call; with three
      // plug-ins already loaded, it is index 3.
      const int before = GetPluginsCount();
      if (!LoadPlugin(file)) {
        report.Reason = LastLoadError();
      } else if (std::string why = CheckProtocol(GetPlugin(before)); !why.empty()) {
        report.Reason = why;
        // A module that loads but fails the check is unloaded again, so Register never sees it.
        UnloadPlugin(before);
      } else {
        report.Loaded = true;
      }
      FReports.push_back(std::move(report));
    }
  }
}

// The first failed check is returned as text; an exception from the plug-in becomes the reason
// instead of leaving this method.
std::string TZRKConsolePluginManager::CheckProtocol(IZRKPlugin* plugin) {
  try {
    for (std::u16string_view name :
         {u"GetSubTypesCount", u"GetSubType", u"GetSubTypeName", u"GetSubTypeIconIndex"}) {
      TZRKRef<IZRKAction> a = Action(plugin, name);
      if (!a) return "it has no action " + ostro::U8(name);
      // The three actions other than the count take their index or GUID through parameter 0, so
      // that parameter must exist.
      if (name != u"GetSubTypesCount" && !TZRKRef<IZRKParameter>::Adopt(a->GetParameter(0)))
        return "its action " + ostro::U8(name) + " takes no parameter";
    }
    TZRKRef<IZRKParameter> count = Run(Action(plugin, u"GetSubTypesCount").Get());
    if (!count) return "GetSubTypesCount answers nothing";
    const int32_t n = count->GetAsInteger();
    // A count of 5000 is refused here, whereas Register alone would clamp it to 4096.
    if (n < 0 || n > kMaxSubTypesPerPlugin)
      return "GetSubTypesCount answers " + std::to_string(n) + " subtypes";
    TZRKRef<IZRKPluginForm> form = ViewerOf(plugin);
    if (!form) return "it has no form named Viewer";
    if (!WidgetOf(form.Get())) return "its Viewer form gives no widget";
    return {};
  } catch (const std::exception& e) {
    return std::string("it failed while answering: ") + e.what();
  } catch (...) {
    return "it failed while answering";
  }
}

void TZRKConsolePluginManager::Register(int pluginIndex) {
  IZRKPlugin* plugin = GetPlugin(pluginIndex);
  TZRKRef<IZRKPluginForm> form;
  QWidget* widget = nullptr;
  try {
    form = ViewerOf(plugin);
    widget = WidgetOf(form.Get());
  } catch (...) {
    form.Reset();
  }
  // Resizing keeps FViewerForms parallel to the plug-in list; any gaps hold empty references.
  if (static_cast<int>(FViewerForms.size()) <= pluginIndex) FViewerForms.resize(pluginIndex + 1);
  FViewerForms[static_cast<size_t>(pluginIndex)] = form;
  try {
    TZRKRef<IZRKAction> countAction = Action(plugin, u"GetSubTypesCount");
    TZRKRef<IZRKAction> typeAction = Action(plugin, u"GetSubType");
    TZRKRef<IZRKAction> nameAction = Action(plugin, u"GetSubTypeName");
    TZRKRef<IZRKAction> iconAction = Action(plugin, u"GetSubTypeIconIndex");
    // A plug-in missing any action keeps its stored form but adds no subtypes.
    if (!countAction || !typeAction || !nameAction || !iconAction) return;
    TZRKRef<IZRKParameter> count = Run(countAction.Get());
    // A negative count runs the loop zero times; a count above kMaxSubTypesPerPlugin is cut to it.
    const int32_t n = count ? std::min(count->GetAsInteger(), kMaxSubTypesPerPlugin) : 0;
    // The parameter objects are fetched once and reused; each call below only sets their value
    // before Run.
    auto index = TZRKRef<IZRKParameter>::Adopt(typeAction->GetParameter(0));
    auto nameIn = TZRKRef<IZRKParameter>::Adopt(nameAction->GetParameter(0));
    auto iconIn = TZRKRef<IZRKParameter>::Adopt(iconAction->GetParameter(0));
    if (!index || !nameIn || !iconIn) return;
    for (int32_t i = 0; i < n; ++i) {
      index->SetAsInteger(i);
      TZRKRef<IZRKParameter> type = Run(typeAction.Get());
      // A missing answer or a null GUID ends this plug-in's list; subtypes answered before it stay
      // registered.
      if (!type) break;
      const ostro::Guid g = type->GetAsGUID();
      if (g.IsNull()) break;
      auto it = FIndex.find(g);
      TZRKConsoleSubType* entry;
      // Only the first plug-in to name a GUID is asked for its icon and name; if those answer
      // nothing, the image stays -1 and the name stays empty.
      if (it == FIndex.end()) {
        auto created = std::make_unique<TZRKConsoleSubType>(g);
        iconIn->SetAsGUID(g);
        if (TZRKRef<IZRKParameter> icon = Run(iconAction.Get()))
          created->FImageIndex = icon->GetAsInteger();
        nameIn->SetAsGUID(g);
        if (TZRKRef<IZRKParameter> name = Run(nameAction.Get()))
          created->FName = TZRKBStr::Adopt(name->GetAsString()).Str();
        entry = created.get();
        // The size is taken before push_back, so it is the new entry's position.
        FIndex.emplace(g, FSubTypes.size());
        FSubTypes.push_back(std::move(created));
      } else {
        entry = FSubTypes[it->second].get();
      }
      // Each plug-in with a form adds a viewer; the first to do so becomes viewer 0.
      if (form) entry->FViewers.push_back({form, widget});
    }
  } catch (...) {
    // A plug-in that fails while answering registers what it answered so far.
  }
}

TZRKConsoleSubType* TZRKConsolePluginManager::GetSubType(const ostro::Guid& subType) const {
  // A cache hit skips hashing; only found subtypes are cached, so an unknown GUID always reaches
  // FIndex.
  for (size_t i = 0; i < kRecent; ++i)
    if (FRecentFound[i] && FRecentAsked[i] == subType) return FRecentFound[i];
  auto it = FIndex.find(subType);
  if (it == FIndex.end()) return nullptr;
  TZRKConsoleSubType* found = FSubTypes[it->second].get();
  FRecentAsked[FRecentNext] = subType;
  FRecentFound[FRecentNext] = found;
  // New finds overwrite the slots in turn; after the fourth find, FRecentNext wraps from 3 to 0.
  FRecentNext = (FRecentNext + 1) % kRecent;
  return found;
}

TZRKConsoleSubType* TZRKConsolePluginManager::GetSubTypeIdx(int index) const {
  if (index < 0 || index >= SubTypeCount()) return nullptr;
  return FSubTypes[static_cast<size_t>(index)].get();
}

int32_t TZRKConsolePluginManager::GetIconForSubType(const ostro::Guid& subType) const {
  const TZRKConsoleSubType* s = GetSubType(subType);
  return s ? s->ImageIndex() : -1;
}

TZRKPluginInfo TZRKConsolePluginManager::PluginInfo(int index) const {
  IZRKPlugin* p = GetPlugin(index);
  TZRKPluginInfo info;
  info.FileName = TZRKBStr::Adopt(p->GetFileName()).Str();
  info.Author = TZRKBStr::Adopt(p->GetAuthor()).Str();
  info.Description = TZRKBStr::Adopt(p->GetDescription()).Str();
  info.MajorVersion = p->GetMajorVersion();
  info.MinorVersion = p->GetMinorVersion();
  // A plug-in without a module handle counts as built-in.
  info.BuiltIn = p->GetHandle() == nullptr;
  return info;
}

IZRKPluginForm* TZRKConsolePluginManager::ViewerPluginForm(int index) const {
  // An index beyond FViewerForms gives null; so does a plug-in whose form was not obtained.
  if (index < 0 || static_cast<size_t>(index) >= FViewerForms.size()) return nullptr;
  return FViewerForms[static_cast<size_t>(index)].Get();
}

QWidget* TZRKConsolePluginManager::ViewerForm(int index) const {
  return WidgetOf(ViewerPluginForm(index));
}

void TZRKConsolePluginManager::PanelAttached(TZRKViewerPanel* panel) {
  // Panels already destroyed leave null QPointers; sweeping them first means the destructor only
  // reaches live panels.
  FPanels.erase(std::remove(FPanels.begin(), FPanels.end(), nullptr), FPanels.end());
  FPanels.emplace_back(panel);
}
