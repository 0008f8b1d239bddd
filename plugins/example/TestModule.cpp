// The modules the plug-in tests load; TEST_MODULE_<KIND> picks how this one
// behaves. The good ones handle a subtype of their own (kTestSubtype) and
// show the message title in a label.
#include <QLabel>
#include <stdexcept>

#include "plugins/forms/ModuleEntry.h"
#include "plugins/viewers/ViewerPlugins.h"

namespace {

// Every variant of this module registers this same subtype, whatever name kName gives it.
constexpr ostro::Guid kTestSubtype{0x7E57AB1E, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};

#if defined(TEST_MODULE_ALPHA)
// kName names the plug-in, its subtype entry and its form, and leads the label text, so the label
// shows which module's viewer ran.
constexpr const char16_t* kName = u"Alpha";
#elif defined(TEST_MODULE_BETA)
constexpr const char16_t* kName = u"Beta";
#else
constexpr const char16_t* kName = u"Gamma";
#endif

class TTitleForm : public TZRKViewerForm {
 public:
  TTitleForm() {
    FLabel = new QLabel(this);
    Content()->addWidget(FLabel);
    setObjectName(QString::fromUtf16(kName));
  }

 protected:
  void ShowMessage(const TZRKLogMessage& m) override {
    // A title of exactly "fail" makes the viewer throw its viewer error, so a build of this module
    // also has a display that fails.
    if (m.Title() == u"fail") throw EZRKViewerError("this module cannot show \"fail\"");
    FLabel->setText(QString::fromUtf16(kName) + ": " + Q(m.Title()));
  }

 private:
  QLabel* FLabel;
};

// Without ACTION_THROWS or HUGE_COUNT it only supplies the one-entry table; those two builds
// override GetCount.
class TestExecutor : public TZRKSubtypeTableExecutor {
 public:
  TestExecutor() : TZRKSubtypeTableExecutor({{kTestSubtype, kName, 7}}) {}
#if defined(TEST_MODULE_ACTION_THROWS)
  void GetCount(TZRKAction*, IZRKParameter*) override {
    throw std::runtime_error("count");
  }
#elif defined(TEST_MODULE_HUGE_COUNT)
  void GetCount(TZRKAction*, IZRKParameter* r) override {
    // Reports 2000000000 as the count.
    r->SetAsInteger(2000000000);
  }
#endif
};

// Marked maybe_unused because the NO_FACTORY, THROWS and NULL_PLUGIN builds write their exports by
// hand and do not call it.
[[maybe_unused]] TZRKRef<IZRKPlugin> MakePlugin() {
  // In the NO_VIEWER_FORM build the form is named Other rather than Viewer.
  auto plugin = BuildViewerPlugin(
      u"tests", kName, 1, 0,
#if defined(TEST_MODULE_NO_VIEWER_FORM)
      [] { return TZRKNativePluginForm::Create<TTitleForm>(u"Other"); },
#else
      [] { return TZRKNativePluginForm::Create<TTitleForm>(u"Viewer"); },
#endif
      std::make_shared<TestExecutor>());
  return TZRKRef<IZRKPlugin>(plugin.Get());
}

}  // namespace

#if defined(TEST_MODULE_NO_FACTORY)
// Exports the version only, with no factory function.
extern "C" __attribute__((visibility("default"))) const uint32_t ZRKPluginAbiVersion =
    ZRKMakeAbiVersion(ZRKPluginInterfaceRevision, QT_VERSION_MAJOR, QT_VERSION_MINOR);
#elif defined(TEST_MODULE_WRONG_VERSION)
// One interface revision past the current one, while the factory itself builds a working plug-in.
extern "C" __attribute__((visibility("default"))) const uint32_t ZRKPluginAbiVersion =
    ZRKMakeAbiVersion(ZRKPluginInterfaceRevision + 1, QT_VERSION_MAJOR, QT_VERSION_MINOR);
extern "C" __attribute__((visibility("default"))) void GetZRKPlugin(IZRKPlugin** p, void* app) {
  ostro::plugins::RunModuleFactory(p, app, [] { return MakePlugin(); });
}
#elif defined(TEST_MODULE_THROWS)
// Written without the module entry helper: its factory throws at the console.
extern "C" __attribute__((visibility("default"))) const uint32_t ZRKPluginAbiVersion =
    ZRKMakeAbiVersion(ZRKPluginInterfaceRevision, QT_VERSION_MAJOR, QT_VERSION_MINOR);
// Exported as _GetZRKPlugin rather than GetZRKPlugin, and the exception leaves the function, with
// no RunModuleFactory catch around it.
extern "C" __attribute__((visibility("default"))) void _GetZRKPlugin(IZRKPlugin**, void*) {
  throw std::runtime_error("this module throws from its factory");
}
#elif defined(TEST_MODULE_NULL_PLUGIN)
extern "C" __attribute__((visibility("default"))) const uint32_t ZRKPluginAbiVersion =
    ZRKMakeAbiVersion(ZRKPluginInterfaceRevision, QT_VERSION_MAJOR, QT_VERSION_MINOR);
// Hands back a null plug-in without checking the host or installing its string functions.
extern "C" __attribute__((visibility("default"))) void GetZRKPlugin(IZRKPlugin** p, void*) {
  *p = nullptr;
}
#else
ZRK_PLUGIN_MODULE(MakePlugin)
#endif
