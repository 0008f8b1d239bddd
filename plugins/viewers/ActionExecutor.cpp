#include "plugins/viewers/ActionExecutor.h"

#include "logmsg/Subtypes.h"
#include "resources/icons/Icons.h"

using namespace ostro::icons;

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
  result->SetAsString(TZRKBStr(e ? e->Name : u"").Get());
}

TZRKBmpActionExecutor::TZRKBmpActionExecutor()
    : TZRKSubtypeTableExecutor({{SubtypeGraphic, u"Bitmap", siBitmap}}) {}
TZRKDataSetActionExecutor::TZRKDataSetActionExecutor()
    : TZRKSubtypeTableExecutor({{SubtypeDataSetStructure, u"DataSet structure", siDataSet}}) {}
TZRKHexActionExecutor::TZRKHexActionExecutor()
    : TZRKSubtypeTableExecutor({{SubtypeBinary, u"Binary", siBinary}}) {}
TZRKImgLstActionExecutor::TZRKImgLstActionExecutor()
    : TZRKSubtypeTableExecutor({{SubtypeImageList, u"ImageList", siImageList}}) {}
TZRKNumberActionExecuter::TZRKNumberActionExecuter()
    : TZRKSubtypeTableExecutor({{SubtypeNumber, u"Number", siNumber}}) {}
TZRKObjActionExecutor::TZRKObjActionExecutor()
    : TZRKSubtypeTableExecutor({{SubtypeObject, u"Object", siObject},
                                {SubtypeInformation, u"Information", siInformation}}) {}
TZRKSyntaxActionExecuter::TZRKSyntaxActionExecuter()
    : TZRKSubtypeTableExecutor({{SubtypeSourceCode, u"Source code", siSourceCode},
                                {SubtypeComponent, u"Component as text", siObject}}) {}
TZRKTableActionExecutor::TZRKTableActionExecutor()
    : TZRKSubtypeTableExecutor({{SubtypeTableData, u"Table data", siTable}}) {}
TZRKTextActionExecutor::TZRKTextActionExecutor()
    : TZRKSubtypeTableExecutor({{SubtypeString, u"String", siString},
                                {SubtypeBoolean, u"Boolean", -1},
                                {SubtypeWarning, u"Warning", siWarning},
                                {SubtypeCurrency, u"Currency", siCurrency},
                                {SubtypeWindowMessage, u"Windows message", siWindowMessage},
                                {SubtypePoint, u"Point(X,Y)", -1},
                                {SubtypeRect, u"Rect", -1},
                                {SubtypePointer, u"Pointer", -1},
                                {SubtypeEnumeration, u"Enumeration", -1},
                                {SubtypeSet, u"Set", -1},
                                {SubtypeDateTime, u"Datetime", siDateTime},
                                {SubtypeException, u"Exception", siException}}) {}
TZRKListActionExecuter::TZRKListActionExecuter()
    : TZRKSubtypeTableExecutor({{SubtypeStringList, u"List", siNumber}}) {}
