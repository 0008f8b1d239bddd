/*
 * Builds viewer plug-ins. BuildViewerPlugin makes a plug-in whose four actions forward to one
 * shared executor, then attaches the form made by a factory. BuiltInViewerPlugins pairs each
 * description with a form factory and an executor factory in a fixed table, and builds one plug-in
 * per entry at version 0.1. A null executor, a null form or any exception gives an empty
 * reference, and the built-in list leaves such entries out.
 */
#include "plugins/viewers/ViewerPlugins.h"

#include "plugins/viewers/BitmapForm.h"
#include "plugins/viewers/DataSetForm.h"
#include "plugins/viewers/HexForm.h"
#include "plugins/viewers/ImagelistForm.h"
#include "plugins/viewers/ListForm.h"
#include "plugins/viewers/NumberForm.h"
#include "plugins/viewers/ObjectForm.h"
#include "plugins/viewers/SyntaxForm.h"
#include "plugins/viewers/TableForm.h"
#include "plugins/viewers/TextForm.h"

TZRKRef<TZRKPlugin> BuildViewerPlugin(std::u16string_view author, std::u16string_view description,
                                      int32_t majorVersion, int32_t minorVersion,
                                      const std::function<TZRKPluginForm*()>& makeForm,
                                      std::shared_ptr<TZRKActionExecutor> executor) {
  try {
    // Every action handler dereferences the executor, so a null one stops the build before any
    // plug-in is made.
    if (!executor) return {};
    TZRKRef<TZRKPlugin> plugin(new TZRKPlugin(author, description, majorVersion, minorVersion));
    // The executor lives as long as the actions that call it.
    TZRKAction* count = plugin->AddAction(u"GetSubTypesCount");
    count->OnPerformAction = [executor](TZRKAction* a, IZRKParameter* r) {
      executor->GetCount(a, r);
    };
    TZRKAction* type = plugin->AddAction(u"GetSubType");
    // Only "GetSubType" declares an integer "Index"; the two later actions declare a GUID
    // "SubType" instead.
    type->AddParameter(u"Index")->SetParameterType(ptInteger);
    type->OnPerformAction = [executor](TZRKAction* a, IZRKParameter* r) {
      executor->GetType(a, r);
    };
    TZRKAction* name = plugin->AddAction(u"GetSubTypeName");
    name->AddParameter(u"SubType")->SetParameterType(ptGUID);
    name->OnPerformAction = [executor](TZRKAction* a, IZRKParameter* r) {
      executor->GetName(a, r);
    };
    TZRKAction* icon = plugin->AddAction(u"GetSubTypeIconIndex");
    icon->AddParameter(u"SubType")->SetParameterType(ptGUID);
    icon->OnPerformAction = [executor](TZRKAction* a, IZRKParameter* r) {
      executor->GetIcon(a, r);
    };
    // The form is made last, so a factory that throws or returns null discards the partly built
    // plug-in with its actions.
    TZRKRef<IZRKPluginForm> form(makeForm());
    if (!form) return {};
    plugin->AddForm(form.Get());
    return plugin;
  } catch (...) {
    // Any exception from construction, the factories or the action setup becomes an empty
    // reference, so callers only need to test for null.
    return {};
  }
}

std::vector<TZRKRef<TZRKPlugin>> BuiltInViewerPlugins() {
  struct Entry {
    const char16_t* Description;
    std::function<TZRKPluginForm*()> Form;
    std::function<std::shared_ptr<TZRKActionExecutor>()> Executor;
  };
  // The typed null pointer only serves to deduce T; the returned factory creates a form of type T
  // named "Viewer".
  auto form = [](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    return [] { return TZRKNativePluginForm::Create<T>(u"Viewer"); };
  };
  auto exec = [](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    return [] { return std::make_shared<T>(); };
  };
  // The order of these entries is the order of the returned plug-ins.
  const Entry entries[] = {
      {u"PlugIn for view images", form((TBitmapForm*)nullptr),
       exec((TZRKBmpActionExecutor*)nullptr)},
      {u"PlugIn for view DataSets", form((TDataSetForm*)nullptr),
       exec((TZRKDataSetActionExecutor*)nullptr)},
      {u"PlugIn for view binary data. Based on MPHexEditor", form((THexForm*)nullptr),
       exec((TZRKHexActionExecutor*)nullptr)},
      {u"PlugIn for view ImageLists", form((TImagelistForm*)nullptr),
       exec((TZRKImgLstActionExecutor*)nullptr)},
      {u"PlugIn for view integers", form((TNumberForm*)nullptr),
       exec((TZRKNumberActionExecuter*)nullptr)},
      {u"PlugIn for view objects properties", form((TObjectForm*)nullptr),
       exec((TZRKObjActionExecutor*)nullptr)},
      {u"PlugIn for view source code", form((TSyntaxForm*)nullptr),
       exec((TZRKSyntaxActionExecuter*)nullptr)},
      {u"PlugIn for view tabled data", form((TTableForm*)nullptr),
       exec((TZRKTableActionExecutor*)nullptr)},
      {u"PlugIn for view text", form((TTextForm*)nullptr), exec((TZRKTextActionExecutor*)nullptr)},
      {u"PlugIn for view string lists", form((TListForm*)nullptr),
       exec((TZRKListActionExecuter*)nullptr)},
  };
  std::vector<TZRKRef<TZRKPlugin>> out;
  for (const Entry& e : entries)
    if (auto p = BuildViewerPlugin(kBuiltInViewerAuthor, e.Description, 0, 1, e.Form, e.Executor()))
      out.push_back(std::move(p));
  return out;
}
