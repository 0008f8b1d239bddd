// The interfaces between the console and its plug-ins.
//
// Each is a pure abstract class whose virtual operations form the table of a
// COM-style interface: QueryInterface, AddRef and Release in slots 0 to 2, the
// operations below in declaration order after them. Never add, remove or
// reorder an operation without raising ZRKPluginInterfaceRevision; there are
// no virtual destructors, because they would take slots of their own.
//
// No exception ever leaves an operation: an implementation catches what goes
// wrong inside it and answers a result code (E_UNEXPECTED for unexpected
// failures), a null interface or an empty value, as each operation says.
// See PluginTypes.h for who frees texts and interfaces that cross.
#pragma once

#include <cstdint>

#include "foundation/Guid.h"
#include "plugins/core/PluginTypes.h"

class IZRKAction;
class IZRKHost;
class IZRKParameter;
class IZRKParametersEnum;
class IZRKPlugin;
class IZRKPluginEvent;
class IZRKPluginForm;

namespace zrk_iid {
constexpr ostro::Guid G(uint32_t d1, uint16_t d2, uint16_t d3, uint8_t a, uint8_t b, uint8_t c,
                        uint8_t d, uint8_t e, uint8_t f, uint8_t g, uint8_t h) {
  return ostro::Guid{d1, d2, d3, {a, b, c, d, e, f, g, h}};
}
}  // namespace zrk_iid

inline constexpr ostro::Guid IID_IZRKUnknown =
    zrk_iid::G(0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
inline constexpr ostro::Guid IID_IZRKPlugin =
    zrk_iid::G(0x04580D43, 0xA86E, 0x4C74, 0xA6, 0x06, 0xF3, 0xF4, 0x30, 0x1D, 0xD0, 0x78);
inline constexpr ostro::Guid IID_IZRKParameter =
    zrk_iid::G(0xCD1FA603, 0x752B, 0x45E5, 0x92, 0x1F, 0x97, 0xF1, 0xC8, 0xD6, 0x16, 0x44);
inline constexpr ostro::Guid IID_IZRKParametersEnum =
    zrk_iid::G(0x0CECD86D, 0x8CAC, 0x461F, 0xA5, 0xDE, 0x52, 0xD4, 0x01, 0x48, 0x88, 0xB2);
inline constexpr ostro::Guid IID_IZRKPluginForm =
    zrk_iid::G(0x9BA7E398, 0x3673, 0x4213, 0xB2, 0xB2, 0x62, 0x87, 0xEC, 0x3D, 0x64, 0x66);
inline constexpr ostro::Guid IID_IZRKNativeForm =
    zrk_iid::G(0x0BEF55CC, 0x2761, 0x4CCB, 0xB0, 0x8A, 0x55, 0x37, 0x66, 0x80, 0x69, 0x84);
inline constexpr ostro::Guid IID_IZRKFormWithData =
    zrk_iid::G(0x8999ED41, 0x2791, 0x4471, 0xBF, 0xEB, 0x99, 0x49, 0x23, 0xCE, 0x1C, 0xD4);
inline constexpr ostro::Guid IID_IZRKPluginEvent =
    zrk_iid::G(0xDDB19212, 0x0409, 0x4AA5, 0xBF, 0x83, 0xF9, 0xC6, 0xBB, 0x78, 0x6C, 0xCA);
inline constexpr ostro::Guid IID_IZRKHost =
    zrk_iid::G(0x66BAAB09, 0x7AF9, 0x4F1F, 0x90, 0x02, 0xE4, 0x09, 0x2E, 0x2C, 0xD8, 0xE3);

class IZRKUnknown {
 public:
  virtual ZRKResult QueryInterface(const ostro::Guid& iid, void** object) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IZRKUnknown() = default;
};

// A plug-in's OnSetHost handler: a function with a context, as a bound
// method. accept starts true; leaving it false refuses the host.
struct ZRKSetHostEvent {
  void (*Handler)(void* context, IZRKPlugin* sender, bool* accept);
  void* Context;
};

class IZRKHost : public IZRKUnknown {
 protected:
  ~IZRKHost() = default;
};

class IZRKParameter : public IZRKUnknown {
 public:
  // The parameter's value block (TZRKParameterValue), valid until the next
  // change of the value.
  virtual ZRKResult GetValue(const void** value) = 0;  // 3
  virtual TZRKParameterType GetParameterType() = 0;    // 4
  // Copies a value block laid out as GetValue gives it.
  virtual ZRKResult SetValue(const void* value) = 0;          // 5
  virtual void SetParameterType(TZRKParameterType type) = 0;  // 6
  virtual bool GetIsOptional() = 0;                           // 7
  virtual ZRKBStr GetName() = 0;                              // 8
  virtual void SetIsOptional(bool optional) = 0;              // 9
  virtual void SetAsBoolean(bool v) = 0;                      // 10
  virtual void SetAsInteger(int32_t v) = 0;                   // 11
  virtual void SetAsReal(double v) = 0;                       // 12
  virtual void SetAsString(const char16_t* v) = 0;            // 13
  virtual void SetAsCurrency(int64_t v) = 0;                  // 14 (units of 1/10000)
  virtual void SetAsSmallInt(int16_t v) = 0;                  // 15
  virtual void SetAsWord(uint16_t v) = 0;                     // 16
  virtual void SetAsLongWord(uint32_t v) = 0;                 // 17
  virtual void SetAsInt64(int64_t v) = 0;                     // 18
  virtual void SetAsObject(void* v) = 0;                      // 19
  virtual void SetAsPointer(void* v) = 0;                     // 20
  virtual void SetAsByteDynArray(ZRKArray v) = 0;             // 21
  virtual void SetAsIntegerDynArray(ZRKArray v) = 0;          // 22
  virtual void SetAsWordDynArray(ZRKArray v) = 0;             // 23
  virtual void SetAsInt64DynArray(ZRKArray v) = 0;            // 24
  virtual void SetAsWideStringDynArray(ZRKArray v) = 0;       // 25
  virtual void SetAsLongWordDynArray(ZRKArray v) = 0;         // 26
  virtual void SetAsDoubleDynArray(ZRKArray v) = 0;           // 27
  virtual void SetAsBooleanDynArray(ZRKArray v) = 0;          // 28
  virtual void SetAsGUID(const ostro::Guid& v) = 0;           // 29
  virtual bool GetAsBoolean() = 0;                            // 30
  virtual int32_t GetAsInteger() = 0;                         // 31
  virtual double GetAsReal() = 0;                             // 32
  virtual ZRKBStr GetAsString() = 0;                          // 33 (caller frees)
  virtual int64_t GetAsCurrency() = 0;                        // 34
  virtual int16_t GetAsSmallInt() = 0;                        // 35
  virtual uint16_t GetAsWord() = 0;                           // 36
  virtual uint32_t GetAsLongWord() = 0;                       // 37
  virtual int64_t GetAsInt64() = 0;                           // 38
  virtual void* GetAsObject() = 0;                            // 39
  virtual void* GetAsPointer() = 0;                           // 40
  virtual ZRKArray GetAsByteDynArray() = 0;                   // 41
  virtual ZRKArray GetAsIntegerDynArray() = 0;                // 42
  virtual ZRKArray GetAsWordDynArray() = 0;                   // 43
  virtual ZRKArray GetAsInt64DynArray() = 0;                  // 44
  virtual ZRKArray GetAsWideStringDynArray() = 0;             // 45
  virtual ZRKArray GetAsLongWordDynArray() = 0;               // 46
  virtual ZRKArray GetAsDoubleDynArray() = 0;                 // 47
  virtual ZRKArray GetAsBooleanDynArray() = 0;                // 48
  virtual ostro::Guid GetAsGUID() = 0;                        // 49

 protected:
  ~IZRKParameter() = default;
};

class IZRKParametersEnum : public IZRKUnknown {
 public:
  virtual ZRKResult Reset() = 0;                                         // 3
  virtual ZRKResult Skip(int32_t count) = 0;                             // 4
  virtual ZRKResult Next(IZRKParameter** parameter, bool* fetched) = 0;  // 5
  virtual ZRKResult Clone(IZRKParametersEnum** clone) = 0;               // 6
  virtual int32_t Count() = 0;                                           // 7

 protected:
  ~IZRKParametersEnum() = default;
};

// Declared without an interface identifier of its own.
class IZRKAction : public IZRKUnknown {
 public:
  virtual IZRKParameter* PerformAction() = 0;                               // 3
  virtual ZRKResult GetParametersEnum(IZRKParametersEnum** paramEnum) = 0;  // 4
  virtual ZRKResult IsParametersCorrect() = 0;                              // 5
  virtual ZRKBStr GetName() = 0;                                            // 6
  virtual IZRKParameter* GetParameter(int32_t index) = 0;               // 7 (null beyond the last)
  virtual IZRKParameter* GetParameterByName(const char16_t* name) = 0;  // 8

 protected:
  ~IZRKAction() = default;
};

class IZRKPluginForm : public IZRKUnknown {
 public:
  virtual ZRKResult Show() = 0;                            // 3
  virtual ZRKResult Hide() = 0;                            // 4
  virtual ZRKResult ShowAsMDIChild(void* parentForm) = 0;  // 5
  virtual int32_t ShowModal() = 0;                         // 6
  // parentWindow: the QWidget to place the form in. E_UNEXPECTED ("Nil
  // form") when there is no form instance.
  virtual ZRKResult ShowParented(void* parentWindow) = 0;  // 7
  virtual ZRKResult SetFormData(void* data) = 0;           // 8
  virtual ZRKBStr GetTitle() = 0;                          // 9
  virtual void SetTitle(const char16_t* title) = 0;        // 10
  virtual bool GetVisible() = 0;                           // 11
  virtual void SetVisible(bool visible) = 0;               // 12
  virtual ZRKBStr GetFormName() = 0;                       // 13

 protected:
  ~IZRKPluginForm() = default;
};

class IZRKNativeForm : public IZRKPluginForm {
 public:
  // The form's QWidget (not a reference: it lives as long as the plug-in).
  virtual void* GetTFormInstance() = 0;  // 14

 protected:
  ~IZRKNativeForm() = default;
};

class IZRKFormWithData : public IZRKUnknown {
 public:
  // For viewers data is the const TZRKLogMessage* to show. S_OK when shown;
  // E_FAIL when the viewer could not read the data (it shows why itself).
  virtual ZRKResult SetFormData(void* data) = 0;  // 3

 protected:
  ~IZRKFormWithData() = default;
};

class IZRKPluginEvent : public IZRKUnknown {
 public:
  virtual void PerformEvent(const char16_t* name, void* data) = 0;  // 3

 protected:
  ~IZRKPluginEvent() = default;
};

class IZRKPlugin : public IZRKUnknown {
 public:
  // The first form whose name equals name exactly; E_UNEXPECTED and a null
  // form when there is none ("Wrong index").
  virtual ZRKResult GetForm(const char16_t* name, IZRKPluginForm** form) = 0;  // 3
  virtual void* GetHandle() = 0;                                               // 4
  virtual void SetHandle(void* handle) = 0;                                    // 5
  virtual ZRKBStr GetAuthor() = 0;                                             // 6
  virtual ZRKBStr GetDescription() = 0;                                        // 7
  virtual int32_t GetMajorVersion() = 0;                                       // 8
  virtual int32_t GetMinorVersion() = 0;                                       // 9
  virtual ZRKBStr GetFileName() = 0;                                           // 10
  virtual ZRKResult GetHost(IZRKHost** host) = 0;                              // 11
  virtual void SetFileName(const char16_t* fileName) = 0;                      // 12
  virtual ZRKResult SetHost(IZRKHost* host) = 0;                               // 13
  virtual IZRKAction* GetNamedAction(const char16_t* name) = 0;                // 14
  // The same look-up as GetForm; null when there is none.
  virtual IZRKPluginForm* GetFormByName(const char16_t* name) = 0;  // 15
  // Names compare without regard to case; S_OK with a null action when there
  // is none.
  virtual ZRKResult GetAction(const char16_t* name, IZRKAction** action) = 0;  // 16
  virtual ZRKResult SetOnSetHostEvent(ZRKSetHostEvent event) = 0;              // 17
  virtual int32_t GetIdentifierCount() = 0;                                    // 18
  // The zero GUID when num is out of bounds ("Index is out of bounds").
  virtual ostro::Guid GetIdentifier(int32_t num) = 0;      // 19
  virtual void EventCallback(IZRKPluginEvent* event) = 0;  // 20
  virtual IZRKPluginEvent* GetEventCallback() = 0;         // 21

 protected:
  ~IZRKPlugin() = default;
};

// The factory a module exports as "GetZRKPlugin" (or "_GetZRKPlugin"), with C
// linkage: it stores a new plug-in (one reference for the caller) in *plugin,
// or leaves it null. application is the console's ZRKHostApplication.
using ZRKPluginFactory = void (*)(IZRKPlugin** plugin, void* application);
