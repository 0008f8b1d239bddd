/*
 * Builds the fixed table of auto-view rule kinds, each with its description, macros and a factory,
 * and looks kinds up by exact description.
 */
#include "views/TriggerKinds.h"

#include <array>

#include "views/LogApplicationTrigger.h"
#include "views/LogHostTrigger.h"
#include "views/LogProcessIdTrigger.h"
#include "views/LogSessionTrigger.h"
#include "views/LogThreadIdTrigger.h"
#include "views/LogUserTrigger.h"

namespace {

// The captureless lambda converts to the plain function pointer the entry stores, and it creates a
// default T.
template <class T>
TZRKTriggerKind Kind() {
  return {T::Description(), T::Macros(),
          []() -> std::unique_ptr<TZRKLogBaseTrigger> { return std::make_unique<T>(); }};
}

const std::array<TZRKTriggerKind, 6> kKinds = {
    Kind<TZRKLogApplicationTrigger>(), Kind<TZRKLogSessionTrigger>(),
    Kind<TZRKLogHostTrigger>(),        Kind<TZRKLogUserTrigger>(),
    Kind<TZRKLogProcessIdTrigger>(),   Kind<TZRKLogThreadIdTrigger>(),
};

}  // namespace

std::span<const TZRKTriggerKind> TZRKTriggerKinds::All() {
  return kKinds;
}

const TZRKTriggerKind* TZRKTriggerKinds::Find(std::u16string_view description) {
  for (const TZRKTriggerKind& kind : kKinds)
    if (kind.Description == description) return &kind;
  return nullptr;
}

// An unknown description yields null rather than an error.
std::unique_ptr<TZRKLogBaseTrigger> TZRKTriggerKinds::Create(std::u16string_view description) {
  const TZRKTriggerKind* kind = Find(description);
  return kind ? kind->Create() : nullptr;
}
