// The viewer plug-in builder and the ten built-in viewer plug-ins.
//
// A viewer plug-in answers the four actions of the viewer protocol
// ("GetSubTypesCount", "GetSubType" with "Index", "GetSubTypeName" and
// "GetSubTypeIconIndex" with "SubType") through its executor, and owns one
// form named "Viewer".
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "plugins/core/Plugin.h"
#include "plugins/forms/PluginForm.h"
#include "plugins/viewers/ActionExecutor.h"
#include "plugins/viewers/ViewerForm.h"

// The author of the built-in plug-ins.
inline constexpr std::u16string_view kBuiltInViewerAuthor = u"Ostrolog";

// A new viewer plug-in, or none when building it fails. makeForm makes the
// plug-in form named "Viewer" (see TZRKPluginForm::Create).
TZRKRef<TZRKPlugin> BuildViewerPlugin(std::u16string_view author, std::u16string_view description,
                                      int32_t majorVersion, int32_t minorVersion,
                                      const std::function<TZRKPluginForm*()>& makeForm,
                                      std::shared_ptr<TZRKActionExecutor> executor);

// The ten built-in viewer plug-ins, in the order the console adds them
// (bitmap, data set, binary, image list, number, object, source, table,
// text, string list). A plug-in whose building fails is left out.
std::vector<TZRKRef<TZRKPlugin>> BuiltInViewerPlugins();
