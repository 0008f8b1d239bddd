// The base of the 30 elements of a style. An element publishes states,
// margins, colours and metrics (values, kept in one list by property
// position) and Booleans and enumerations (ordinals); its class's property
// table says which, in save order.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dockstyles/core/ColorValue.h"
#include "dockstyles/core/ElemKinds.h"
#include "dockstyles/core/ElemState.h"
#include "dockstyles/core/StyleObject.h"
#include "dockstyles/core/ValueObjects.h"

class TZRKDockStyle;
class TZRKStyleElem;

// An element class: its property table and its virtual constructor.
struct TZRKElemClass {
  const TZRKClassInfo& Info;
  std::unique_ptr<TZRKStyleElem> (*Create)(TZRKDockStyle& style);
  // The XML name: "SiteBack" for TZRKSiteBackElem.
  std::string GetName() const;
  // The same, made once.
  const std::u16string& NameText() const;

  mutable std::once_flag FOnce{};
  mutable std::u16string FName{};
};

class TZRKStyleElem : public TZRKStyleObject {
 public:
  TZRKStyleElem(TZRKDockStyle& style, const TZRKClassInfo& info);
  ~TZRKStyleElem() override;
  TZRKStyleElem(const TZRKStyleElem&) = delete;
  TZRKStyleElem& operator=(const TZRKStyleElem&) = delete;

  virtual const TZRKElemClass& ElemClass() const = 0;
  const TZRKClassInfo& ClassInfo() const override { return ElemClass().Info; }
  TZRKDockStyle& Style() const { return FStyle; }

  TZRKValueObject* ValueProp(const TZRKPropInfo& prop) override;
  int32_t OrdProp(const TZRKPropInfo& prop) const override;
  void SetOrdProp(const TZRKPropInfo& prop, int32_t value) override;

  // Every state the element publishes, in property order.
  std::vector<TZRKElemState*> States() const;

  // Persistence (TXmlUtils over the property table).
  virtual void WriteProps(IZRKXmlNode& node) const;
  virtual void ReadProps(const IZRKXmlNodePtr& node);

 protected:
  TZRKElemState* StateAt(int i) const { return static_cast<TZRKElemState*>(FValues[i].get()); }
  TZRKDpiMargins* MarginsAt(int i) const { return static_cast<TZRKDpiMargins*>(FValues[i].get()); }
  TZRKColor* ColorAt(int i) const { return static_cast<TZRKColor*>(FValues[i].get()); }
  TZRKDpiInt* IntAt(int i) const { return static_cast<TZRKDpiInt*>(FValues[i].get()); }
  bool BoolAt(int i) const { return FOrds[i] != 0; }
  int32_t OrdAt(int i) const { return FOrds[i]; }
  void SetOrdAt(int i, int32_t v) { FOrds[i] = v; }

 private:
  TZRKDockStyle& FStyle;
  std::vector<std::unique_ptr<TZRKValueObject>> FValues;  // by property index
  std::vector<int32_t> FOrds;                             // by property index
};

// The constructors and class object of a concrete element class, and the
// constructor an abstract base passes its subclass's property table through.
#define ZRK_ELEM_LEAF(cls, base)                            \
 public:                                                    \
  explicit cls(TZRKDockStyle& style) : base(style, Info) {} \
  static const TZRKClassInfo Info;                          \
  static const TZRKElemClass Class;                         \
  const TZRKElemClass& ElemClass() const override {         \
    return Class;                                           \
  }
#define ZRK_ELEM_BASE(cls, base)                                              \
 public:                                                                      \
  static const TZRKClassInfo Info;                                            \
                                                                              \
 protected:                                                                   \
  cls(TZRKDockStyle& style, const TZRKClassInfo& info) : base(style, info) {} \
                                                                              \
 public:

// Accessors of published properties by their index.
#define ZRK_STATE(name, idx)    \
  TZRKElemState* name() const { \
    return StateAt(idx);        \
  }
#define ZRK_MARGINS(name, idx)   \
  TZRKDpiMargins* name() const { \
    return MarginsAt(idx);       \
  }
#define ZRK_COLOR(name, idx) \
  TZRKColor* name() const {  \
    return ColorAt(idx);     \
  }
#define ZRK_INT(name, idx)   \
  TZRKDpiInt* name() const { \
    return IntAt(idx);       \
  }
#define ZRK_BOOL(name, idx)   \
  bool name() const {         \
    return BoolAt(idx);       \
  }                           \
  void Set##name(bool v) {    \
    SetOrdAt(idx, v ? 1 : 0); \
  }
#define ZRK_ENUM(type, name, idx)           \
  type name() const {                       \
    return static_cast<type>(OrdAt(idx));   \
  }                                         \
  void Set##name(type v) {                  \
    SetOrdAt(idx, static_cast<int32_t>(v)); \
  }

namespace ostro::dockstyles {
// The virtual constructor of a concrete element class.
template <class E>
std::unique_ptr<TZRKStyleElem> CreateElem(TZRKDockStyle& style) {
  return std::make_unique<E>(style);
}
}  // namespace ostro::dockstyles
