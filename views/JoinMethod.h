// The join words between the conditions of a chain. A join object's class is
// its whole state; AND (priority 0) groups before OR (priority 1).
#pragma once

#include <cstdint>

#include "views/BasePersistent.h"

enum TZRKLogJoinMethodType : uint8_t { jmtOR = 0, jmtAND = 1 };

class TZRKJoinMethod : public TZRKBasePersistent {
 public:
  uint8_t Priority() const { return FPriority; }
  virtual TZRKLogJoinMethodType GetJoinMethod() const = 0;
  TZRKLogJoinMethodType JoinMethod() const { return GetJoinMethod(); }
  virtual bool Join(bool left, bool right) const = 0;

  // Accepts another join object and copies nothing; anything else raises
  // EPropertyError.
  void Assign(const TZRKBasePersistent& source) override;
  // "OR" or "AND".
  std::u16string AsString() const override;

 protected:
  explicit TZRKJoinMethod(uint8_t priority) : FPriority(priority) {}

 private:
  uint8_t FPriority;
};

class TZRKORJoinMethod final : public TZRKJoinMethod {
 public:
  TZRKORJoinMethod() : TZRKJoinMethod(1) {}
  TZRKLogJoinMethodType GetJoinMethod() const override { return jmtOR; }
  bool Join(bool left, bool right) const override { return left || right; }
};

class TZRKANDJoinMethod final : public TZRKJoinMethod {
 public:
  TZRKANDJoinMethod() : TZRKJoinMethod(0) {}
  TZRKLogJoinMethodType GetJoinMethod() const override { return jmtAND; }
  bool Join(bool left, bool right) const override { return left && right; }
};
