// The registry of auto-view rule kinds, in their fixed order: application,
// session, host, user, process id, thread id. The rule dialog lists them in
// this order and a stored rule's kind is looked up in it by description.
#pragma once

#include <memory>
#include <span>
#include <string_view>

class TZRKLogBaseTrigger;

struct TZRKTriggerKind {
  std::u16string_view Description;
  std::u16string_view Macros;
  std::unique_ptr<TZRKLogBaseTrigger> (*Create)();
};

class TZRKTriggerKinds {
 public:
  // Every kind, in registration order.
  static std::span<const TZRKTriggerKind> All();
  // The first kind whose description equals description exactly, or null.
  static const TZRKTriggerKind* Find(std::u16string_view description);
  // A new rule of that kind, or null when no kind has that description.
  static std::unique_ptr<TZRKLogBaseTrigger> Create(std::u16string_view description);
};
