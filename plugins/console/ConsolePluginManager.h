// The console's plug-in manager and subtype registry.
//
// The console creates one when its main window is first shown and frees it
// when the window closes:
//
//   FPluginManager = std::make_unique<TZRKConsolePluginManager>(this);  // loads, registers
//   contViewers->AttachForms(FPluginManager.get());   // TZRKViewerPanel, once
//   ...
//   int image = FPluginManager->GetIconForSubType(msg.MessageSubType().AsGUID());
//   contViewers->UpdateViewer(&msg);                  // viewer 0 of its subtype, or nothing
//
// Building it: viewer modules ("*.so") from the module folders, each folder's
// files in name order; then the ten built-in viewer plug-ins; then, for every
// plug-in in that order, the subtypes it names: the first plug-in to name a
// subtype fixes its caption and image and gives viewer 0, later ones only add
// viewers. So a module that handles a built-in subtype replaces its viewer.
//
// A module that cannot be loaded, or does not answer the viewer protocol
// (the four actions, a sane subtype count, a native "Viewer" form), is
// skipped and the others are still loaded; ModuleReports() lists every
// module file tried and why one was skipped, for the about box.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "plugins/console/ConsoleSubType.h"
#include "plugins/core/PluginManager.h"

class TZRKViewerPanel;

struct TZRKModuleReport {
  std::string FileName;
  bool Loaded = false;
  std::string Reason;  // why it was skipped
};

// What the about box shows of one plug-in.
struct TZRKPluginInfo {
  std::u16string FileName;  // the module's, or the program's own for a built-in plug-in
  std::u16string Author;
  std::u16string Description;
  int32_t MajorVersion = 0;
  int32_t MinorVersion = 0;
  bool BuiltIn = false;
};

class TZRKConsolePluginManager : public TZRKPluginManager {
 public:
  struct Options {
    // The folders to load modules from, in order; unset means the console's
    // own (ostro::plugins::ViewerModuleFolders of the running program).
    std::optional<std::vector<std::string>> ModuleFolders;
    bool LoadModules = true;
  };

  explicit TZRKConsolePluginManager(QWidget* owner);
  TZRKConsolePluginManager(QWidget* owner, Options options);
  ~TZRKConsolePluginManager() override;

  int SubTypeCount() const { return static_cast<int>(FSubTypes.size()); }
  // The entry of that GUID, or null.
  TZRKConsoleSubType* GetSubType(const ostro::Guid& subType) const;
  // The entry at that position in registration order, or null.
  TZRKConsoleSubType* GetSubTypeIdx(int index) const;
  // The image index of a registered subtype, -1 otherwise.
  int32_t GetIconForSubType(const ostro::Guid& subType) const;

  const std::vector<TZRKModuleReport>& ModuleReports() const { return FReports; }
  TZRKPluginInfo PluginInfo(int index) const;
  // The "Viewer" form widget of plug-in index, or null.
  QWidget* ViewerForm(int index) const;
  IZRKPluginForm* ViewerPluginForm(int index) const;

  QWidget* Owner() const { return FOwner.data(); }

 private:
  friend class TZRKViewerPanel;
  void LoadModules(const std::vector<std::string>& folders);
  // Why the plug-in does not answer the viewer protocol, or "".
  std::string CheckProtocol(IZRKPlugin* plugin);
  void Register(int pluginIndex);
  void PanelAttached(TZRKViewerPanel* panel);

  QPointer<QWidget> FOwner;
  std::vector<std::unique_ptr<TZRKConsoleSubType>> FSubTypes;
  std::unordered_map<ostro::Guid, size_t, ostro::GuidHash> FIndex;
  // The last subtypes found: the messages of a burst share a few (compared
  // before hashing; a subtype is never dropped once registered).
  static constexpr size_t kRecent = 4;
  mutable ostro::Guid FRecentAsked[kRecent]{};
  mutable TZRKConsoleSubType* FRecentFound[kRecent]{};
  mutable size_t FRecentNext = 0;
  std::vector<TZRKModuleReport> FReports;
  std::vector<TZRKRef<IZRKPluginForm>> FViewerForms;  // per plug-in, parallel to the plug-in list
  std::vector<QPointer<TZRKViewerPanel>> FPanels;
};
