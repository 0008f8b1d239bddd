/*
 * Implements the plug-in object the console talks to, and its event relay. Builders fill FActions,
 * FForms and FIdentifiers through AddAction, AddForm and AddIdentifier. The interface look-ups
 * then answer from those lists, handing out each interface they return with one reference added
 * for the caller. Failures inside interface methods become result codes or nulls, while the
 * builder methods throw std::runtime_error.
 */
#include "plugins/core/Plugin.h"

#include <stdexcept>

using ostro::plugins::SameText;

ZRKResult TZRKPluginEvent::QueryInterface(const ostro::Guid& iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IZRKUnknown || iid == IID_IZRKPluginEvent) {
    *object = static_cast<IZRKPluginEvent*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

void TZRKPluginEvent::PerformEvent(const char16_t* name, void* data) {
  if (!FOnPerformEvent) return;
  try {
    FOnPerformEvent(ZRKStringView(name), data);
  } catch (...) {
  }
}

TZRKCustomPlugin::~TZRKCustomPlugin() {
  // Forms first: they may refer to the plug-in's actions' data.
  FForms.clear();
  FActions.clear();
}

ZRKResult TZRKCustomPlugin::QueryInterface(const ostro::Guid& iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IZRKUnknown || iid == IID_IZRKPlugin) {
    *object = static_cast<IZRKPlugin*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ZRKBStr TZRKCustomPlugin::Out(const std::u16string& s) {
  try {
    return ZRKAllocString(s);
  } catch (...) {
    return nullptr;
  }
}

IZRKPluginForm* TZRKCustomPlugin::GetFormByName(const char16_t* name) {
  try {
    const std::u16string_view wanted = ZRKStringView(name);
    for (auto& f : FForms) {
      TZRKBStr formName = TZRKBStr::Adopt(f->GetFormName());
      // An exact, case-sensitive comparison, unlike GetAction; formName adopts each name the form
      // returns.
      if (formName.View() == wanted) {
        f->AddRef();
        return f.Get();
      }
    }
  } catch (...) {
  }
  return nullptr;  // "Wrong index"
}

ZRKResult TZRKCustomPlugin::GetForm(const char16_t* name, IZRKPluginForm** form) {
  if (!form) return E_POINTER;
  *form = GetFormByName(name);
  return *form ? S_OK : E_UNEXPECTED;
}

ZRKResult TZRKCustomPlugin::GetHost(IZRKHost** host) {
  if (!host) return E_POINTER;
  *host = FHost.Get();
  // Answers S_OK also when no host was accepted, leaving *host null.
  if (*host) (*host)->AddRef();
  return S_OK;
}

void TZRKCustomPlugin::SetFileName(const char16_t* fileName) {
  try {
    FFileName = std::u16string(ZRKStringView(fileName));
  } catch (...) {
  }
}

ZRKResult TZRKCustomPlugin::SetHost(IZRKHost* host) {
  // The handler refuses by clearing accept. A refusal still answers S_OK and keeps the previous
  // host. A throwing handler answers E_UNEXPECTED and also keeps it.
  bool accept = true;
  if (FOnSetHost.Handler) {
    try {
      FOnSetHost.Handler(FOnSetHost.Context, this, &accept);
    } catch (...) {
      return E_UNEXPECTED;
    }
  }
  if (accept) FHost = host;
  return S_OK;
}

IZRKAction* TZRKCustomPlugin::GetNamedAction(const char16_t* name) {
  IZRKAction* action = nullptr;
  // The result code is dropped; a found action comes with a reference the caller must release.
  GetAction(name, &action);
  return action;
}

ZRKResult TZRKCustomPlugin::GetAction(const char16_t* name, IZRKAction** action) {
  if (!action) return E_POINTER;
  *action = nullptr;
  try {
    const std::u16string_view wanted = ZRKStringView(name);
    // When names repeat, the first action whose name matches wins.
    for (auto& a : FActions)
      if (SameText(a->Name(), wanted)) {
        a->AddRef();
        *action = a.Get();
        break;
      }
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

ZRKResult TZRKCustomPlugin::SetOnSetHostEvent(ZRKSetHostEvent event) {
  FOnSetHost = event;
  return S_OK;
}

ostro::Guid TZRKCustomPlugin::GetIdentifier(int32_t num) {
  // num is checked before the cast, so a negative index never becomes a huge size_t.
  if (num < 0 || num >= GetIdentifierCount()) return {};  // "Index is out of bounds"
  return FIdentifiers[static_cast<size_t>(num)];
}

IZRKPluginEvent* TZRKCustomPlugin::GetEventCallback() {
  if (FEvent) FEvent->AddRef();
  return FEvent.Get();
}

TZRKAction* TZRKCustomPlugin::AddAction(std::u16string_view name) {
  try {
    // Taken into a TZRKRef at once, because a new object starts with no reference. The raw pointer
    // returned stays valid while the plug-in holds the action.
    TZRKRef<TZRKAction> a(new TZRKAction(name));
    FActions.push_back(a);
    return a.Get();
  } catch (...) {
    throw std::runtime_error("Unknown exception");
  }
}

void TZRKCustomPlugin::AddForm(IZRKPluginForm* form) {
  if (!form) throw std::runtime_error("Unknown exception");
  try {
    FForms.emplace_back(form);
  } catch (...) {
    throw std::runtime_error("Unknown exception");
  }
}

void TZRKCustomPlugin::AddIdentifier(const ostro::Guid& identifier) {
  // Duplicates are kept, and GetIdentifierCount counts each one.
  FIdentifiers.push_back(identifier);
}

TZRKPlugin::TZRKPlugin(std::u16string_view author, std::u16string_view description,
                       int32_t majorVersion, int32_t minorVersion) {
  FAuthor = author;
  FDescription = description;
  FMajorVersion = majorVersion;
  FMinorVersion = minorVersion;
}
