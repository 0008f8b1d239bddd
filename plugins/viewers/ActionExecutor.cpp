/*
 * Answers the viewer protocol's queries from a fixed table of subtypes. GetCount and GetType work
 * by position in the table, while GetIcon and GetName look an entry up through Find by the GUID in
 * the action's first parameter. The macro below gives each built-in viewer a constructor that
 * fills the table from its built-in subtype list.
 */
#include "plugins/viewers/ActionExecutor.h"

#include "plugins/core/BuiltInSubtypes.h"

// A linear search in which the first entry with a matching GUID wins, so with duplicate GUIDs the
// earlier entry answers. Returns null when the action has no first parameter.
const TZRKSubtypeTableExecutor::Entry* TZRKSubtypeTableExecutor::Find(TZRKAction* action) const {
  auto p = TZRKRef<IZRKParameter>::Adopt(action->GetParameter(0));
  if (!p) return nullptr;
  const ostro::Guid g = p->GetAsGUID();
  for (const Entry& e : FEntries)
    if (e.SubType == g) return &e;
  return nullptr;
}

void TZRKSubtypeTableExecutor::GetCount(TZRKAction*, IZRKParameter* result) {
  result->SetAsInteger(static_cast<int32_t>(FEntries.size()));
}

void TZRKSubtypeTableExecutor::GetType(TZRKAction* action, IZRKParameter* result) {
  auto p = TZRKRef<IZRKParameter>::Adopt(action->GetParameter(0));
  // A missing parameter becomes -1, which fails the range check below like any other bad index and
  // yields the zero GUID; with 3 entries, index 3 also yields the zero GUID.
  const int32_t i = p ? p->GetAsInteger() : -1;
  result->SetAsGUID(i >= 0 && static_cast<size_t>(i) < FEntries.size()
                        ? FEntries[static_cast<size_t>(i)].SubType
                        : ostro::Guid{});
}

void TZRKSubtypeTableExecutor::GetIcon(TZRKAction* action, IZRKParameter* result) {
  const Entry* e = Find(action);
  result->SetAsInteger(e ? e->ImageIndex : -1);
}

void TZRKSubtypeTableExecutor::GetName(TZRKAction* action, IZRKParameter* result) {
  const Entry* e = Find(action);
  // An unknown GUID answers with an empty caption.
  result->SetAsString(TZRKBStr(e ? e->Name : u"").Get());
}

#define ZRK_TABLE_EXECUTOR(Class, Viewer) \
  Class::Class() : TZRKSubtypeTableExecutor(BuiltInViewerSubtypes(TZRKBuiltInViewer::Viewer)) {}

ZRK_TABLE_EXECUTOR(TZRKBmpActionExecutor, Bitmap)
ZRK_TABLE_EXECUTOR(TZRKDataSetActionExecutor, DataSet)
ZRK_TABLE_EXECUTOR(TZRKHexActionExecutor, Hex)
ZRK_TABLE_EXECUTOR(TZRKImgLstActionExecutor, ImageList)
ZRK_TABLE_EXECUTOR(TZRKNumberActionExecuter, Number)
ZRK_TABLE_EXECUTOR(TZRKObjActionExecutor, Object)
ZRK_TABLE_EXECUTOR(TZRKSyntaxActionExecuter, Syntax)
ZRK_TABLE_EXECUTOR(TZRKTableActionExecutor, Table)
ZRK_TABLE_EXECUTOR(TZRKTextActionExecutor, Text)
ZRK_TABLE_EXECUTOR(TZRKListActionExecuter, List)
