// A plug-in: named actions, named forms and the GUIDs it declares; and the
// event interface through which a plug-in reaches its manager.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plugins/core/Action.h"

class TZRKPluginEvent final : public TZRKInterfaced, public IZRKPluginEvent {
 public:
  using Handler = std::function<void(std::u16string_view name, void* data)>;
  explicit TZRKPluginEvent(Handler onPerformEvent) : FOnPerformEvent(std::move(onPerformEvent)) {}

  ZRKResult QueryInterface(const ostro::Guid& iid, void** object) override;
  ZRK_IMPLEMENT_REFCOUNT
  // Calls the handler when one is set; what it throws stays on this side.
  void PerformEvent(const char16_t* name, void* data) override;

 private:
  Handler FOnPerformEvent;
};

class TZRKCustomPlugin : public TZRKInterfaced, public IZRKPlugin {
 public:
  TZRKCustomPlugin() = default;
  ~TZRKCustomPlugin() override;

  ZRKResult QueryInterface(const ostro::Guid& iid, void** object) override;
  ZRK_IMPLEMENT_REFCOUNT

  ZRKResult GetForm(const char16_t* name, IZRKPluginForm** form) override;
  void* GetHandle() override { return FHandle; }
  void SetHandle(void* handle) override { FHandle = handle; }
  ZRKBStr GetAuthor() override { return Out(FAuthor); }
  ZRKBStr GetDescription() override { return Out(FDescription); }
  int32_t GetMajorVersion() override { return FMajorVersion; }
  int32_t GetMinorVersion() override { return FMinorVersion; }
  ZRKBStr GetFileName() override { return Out(FFileName); }
  ZRKResult GetHost(IZRKHost** host) override;
  void SetFileName(const char16_t* fileName) override;
  ZRKResult SetHost(IZRKHost* host) override;
  IZRKAction* GetNamedAction(const char16_t* name) override;
  IZRKPluginForm* GetFormByName(const char16_t* name) override;
  ZRKResult GetAction(const char16_t* name, IZRKAction** action) override;
  ZRKResult SetOnSetHostEvent(ZRKSetHostEvent event) override;
  int32_t GetIdentifierCount() override { return static_cast<int32_t>(FIdentifiers.size()); }
  ostro::Guid GetIdentifier(int32_t num) override;
  void EventCallback(IZRKPluginEvent* event) override { FEvent = event; }
  IZRKPluginEvent* GetEventCallback() override;

  // Builder operations. AddAction returns the new action, owned by the
  // plug-in; a failure to store throws std::runtime_error "Unknown exception".
  TZRKAction* AddAction(std::u16string_view name);
  void AddForm(IZRKPluginForm* form);
  void AddIdentifier(const ostro::Guid& identifier);

  // The event interface the manager gave, for a plug-in's own code.
  IZRKPluginEvent* EventInterface() const { return FEvent.Get(); }

 protected:
  static ZRKBStr Out(const std::u16string& s);

  void* FHandle = nullptr;
  std::u16string FAuthor;
  std::u16string FDescription;
  int32_t FMajorVersion = 0;
  int32_t FMinorVersion = 0;
  std::u16string FFileName;
  TZRKRef<IZRKHost> FHost;
  ZRKSetHostEvent FOnSetHost{nullptr, nullptr};
  std::vector<TZRKRef<TZRKAction>> FActions;
  std::vector<TZRKRef<IZRKPluginForm>> FForms;
  std::vector<ostro::Guid> FIdentifiers;
  TZRKRef<IZRKPluginEvent> FEvent;
};

class TZRKPlugin : public TZRKCustomPlugin {
 public:
  TZRKPlugin(std::u16string_view author, std::u16string_view description, int32_t majorVersion,
             int32_t minorVersion);
};
