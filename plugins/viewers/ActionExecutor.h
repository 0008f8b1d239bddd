// The answering side of the viewer protocol: how many subtypes a viewer
// plug-in handles, which, their captions and their image indices. Each
// built-in viewer has its own executor, a table of its subtypes.
#pragma once

#include <vector>

#include "plugins/core/Action.h"
#include "plugins/core/BuiltInSubtypes.h"

class TZRKActionExecutor {
 public:
  virtual ~TZRKActionExecutor() = default;
  // "GetSubTypesCount": the number of subtypes (integer).
  virtual void GetCount(TZRKAction* action, IZRKParameter* result) = 0;
  // "GetSubType": the GUID at parameter "Index"; the zero GUID outside.
  virtual void GetType(TZRKAction* action, IZRKParameter* result) = 0;
  // "GetSubTypeIconIndex": the image index of parameter "SubType"; -1 for none.
  virtual void GetIcon(TZRKAction* action, IZRKParameter* result) = 0;
  // "GetSubTypeName": the caption of parameter "SubType".
  virtual void GetName(TZRKAction* action, IZRKParameter* result) = 0;
};

// An executor that answers from a table of subtypes.
class TZRKSubtypeTableExecutor : public TZRKActionExecutor {
 public:
  using Entry = TZRKBuiltInSubtype;
  explicit TZRKSubtypeTableExecutor(std::vector<Entry> entries) : FEntries(std::move(entries)) {}
  explicit TZRKSubtypeTableExecutor(std::span<const Entry> entries)
      : FEntries(entries.begin(), entries.end()) {}

  void GetCount(TZRKAction* action, IZRKParameter* result) override;
  void GetType(TZRKAction* action, IZRKParameter* result) override;
  void GetIcon(TZRKAction* action, IZRKParameter* result) override;
  void GetName(TZRKAction* action, IZRKParameter* result) override;

  const std::vector<Entry>& Entries() const { return FEntries; }

 private:
  const Entry* Find(TZRKAction* action) const;
  std::vector<Entry> FEntries;
};

#define ZRK_DECLARE_EXECUTOR(Name)               \
  class Name : public TZRKSubtypeTableExecutor { \
   public:                                       \
    Name();                                      \
  };

ZRK_DECLARE_EXECUTOR(TZRKBmpActionExecutor)
ZRK_DECLARE_EXECUTOR(TZRKDataSetActionExecutor)
ZRK_DECLARE_EXECUTOR(TZRKHexActionExecutor)
ZRK_DECLARE_EXECUTOR(TZRKImgLstActionExecutor)
ZRK_DECLARE_EXECUTOR(TZRKNumberActionExecuter)
ZRK_DECLARE_EXECUTOR(TZRKObjActionExecutor)
ZRK_DECLARE_EXECUTOR(TZRKSyntaxActionExecuter)
ZRK_DECLARE_EXECUTOR(TZRKTableActionExecutor)
ZRK_DECLARE_EXECUTOR(TZRKTextActionExecutor)
ZRK_DECLARE_EXECUTOR(TZRKListActionExecuter)

#undef ZRK_DECLARE_EXECUTOR
