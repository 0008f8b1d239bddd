// The plug-in object model: parameters, actions, enumerators, plug-ins, the
// manager's built-in plug-ins and its event relay.
#include <gtest/gtest.h>

#include "plugins/core/PluginErrors.h"
#include "plugins/core/PluginManager.h"
#include "plugins/core/PluginModule.h"

namespace {

// Wraps a string handed over by a Get call with Adopt and returns its text as std::u16string.
std::u16string Take(ZRKBStr s) {
  return TZRKBStr::Adopt(s).Str();
}

TEST(PluginStrings, CountedTextsCarryTheirLengthAndEmbeddedZeros) {
  // The text holds three characters with a zero in the middle, so a length found by scanning for a
  // zero would be 1, not 3.
  const std::u16string text(u"a\0b", 3);
  TZRKBStr s(text);
  EXPECT_EQ(ZRKStringLength(s.Get()), 3u);
  EXPECT_EQ(s.View(), text);
  // A terminating zero still follows the counted characters, at index 3.
  EXPECT_EQ(s.Get()[3], u'\0');
  EXPECT_EQ(ZRKStringLength(nullptr), 0u);
  EXPECT_TRUE(ZRKStringView(nullptr).empty());
}

TEST(PluginParameter, TypedSettersStoreAndGettersReadBack) {
  TZRKRef<TZRKParameter> p(new TZRKParameter(u"Index"));
  // Parameter names are stored upper-cased, so "Index" reads back as "INDEX".
  EXPECT_EQ(Take(p->GetName()), u"INDEX");
  p->SetAsInteger(-7);
  EXPECT_EQ(p->GetAsInteger(), -7);
  p->SetAsReal(2.5);
  EXPECT_DOUBLE_EQ(p->GetAsReal(), 2.5);
  // 1 << 40 does not fit in 32 bits, so this checks the 64-bit slot apart from the integer one.
  p->SetAsInt64(int64_t{1} << 40);
  EXPECT_EQ(p->GetAsInt64(), int64_t{1} << 40);
  p->SetAsCurrency(123456);
  EXPECT_EQ(p->GetAsCurrency(), 123456);
  p->SetAsGUID(IID_IZRKPlugin);
  EXPECT_EQ(p->GetAsGUID(), IID_IZRKPlugin);
  p->SetAsBoolean(true);
  EXPECT_TRUE(p->GetAsBoolean());
  int32_t values[3] = {1, 2, 3};
  p->SetAsIntegerDynArray(ZRKArray{values, 3});
  EXPECT_EQ(p->GetAsIntegerDynArray().Data, values);  // the reference, not a copy
  EXPECT_EQ(p->GetAsIntegerDynArray().Count, 3);

  // Texts are copied: the caller's text may go at once.
  {
    TZRKBStr text(u"caption");
    p->SetAsString(text.Get());
  }
  EXPECT_EQ(Take(p->GetAsString()), u"caption");
  // Setting another value drops the text.
  p->SetAsInteger(5);
  EXPECT_EQ(p->GetAsString(), nullptr);

  // The value block copies between parameters, text included.
  p->SetAsString(TZRKBStr(u"moved").Get());
  const void* block = nullptr;
  // GetValue gives a pointer to p's value block, and q copies from it before p changes.
  ASSERT_EQ(p->GetValue(&block), S_OK);
  TZRKRef<TZRKParameter> q(new TZRKParameter(u"q"));
  ASSERT_EQ(q->SetValue(block), S_OK);
  // p is changed after the copy, which shows that q keeps its own copy of the text rather than
  // sharing p's.
  p->SetAsInteger(1);
  EXPECT_EQ(Take(q->GetAsString()), u"moved");
  // The type is a label only.
  q->SetParameterType(ptGUID);
  EXPECT_EQ(q->GetParameterType(), ptGUID);
}

TEST(PluginAction, RunsItsHandlerAndKeepsTheResultBetweenCalls) {
  TZRKRef<TZRKAction> a(new TZRKAction(u"GetSubType"));
  // Action names are upper-cased, like parameter names.
  EXPECT_EQ(a->Name(), u"GETSUBTYPE");
  TZRKParameter* index = a->AddParameter(u"Index");
  index->SetParameterType(ptInteger);
  // Without a handler there is no result.
  EXPECT_EQ(a->PerformAction(), nullptr);

  // The handler reads parameter 0 and stores twice its value in the result, so 21 gives 42.
  a->OnPerformAction = [](TZRKAction* self, IZRKParameter* result) {
    auto in = TZRKRef<IZRKParameter>::Adopt(self->GetParameter(0));
    result->SetAsInteger(in->GetAsInteger() * 2);
  };
  // Look-up by name ignores letter case: "iNdEx" finds the parameter stored as "INDEX".
  auto byName = TZRKRef<IZRKParameter>::Adopt(a->GetParameterByName(TZRKBStr(u"iNdEx").Get()));
  ASSERT_TRUE(byName);
  byName->SetAsInteger(21);
  auto r = TZRKRef<IZRKParameter>::Adopt(a->PerformAction());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetAsInteger(), 42);
  // The same result parameter, value kept.
  auto r2 = TZRKRef<IZRKParameter>::Adopt(a->PerformAction());
  // PerformAction hands back the same result object on each call, so r and r2 point to it.
  EXPECT_EQ(r2.Get(), r.Get());

  // Only index 0 exists. Index 1 and index -1 both answer null.
  EXPECT_EQ(a->GetParameter(1), nullptr);
  EXPECT_EQ(a->GetParameter(-1), nullptr);
  EXPECT_EQ(a->GetParameterByName(TZRKBStr(u"Other").Get()), nullptr);

  // A handler that throws answers no result; nothing escapes.
  a->OnPerformAction = [](TZRKAction*, IZRKParameter*) { throw std::runtime_error("boom"); };
  EXPECT_EQ(a->PerformAction(), nullptr);
}

TEST(PluginAction, ParameterEnumeratorWalksSkipsAndClones) {
  TZRKRef<TZRKAction> a(new TZRKAction(u"A"));
  a->AddParameter(u"x");
  a->AddParameter(u"y");
  a->AddParameter(u"z");
  TZRKRef<IZRKParametersEnum> e;
  ASSERT_EQ(a->GetParametersEnum(e.Out()), S_OK);
  EXPECT_EQ(e->Count(), 3);
  TZRKRef<IZRKParameter> p;
  bool fetched = false;
  ASSERT_EQ(e->Next(p.Out(), &fetched), S_OK);
  EXPECT_TRUE(fetched);
  EXPECT_EQ(Take(p->GetName()), u"X");
  EXPECT_EQ(e->Skip(1), S_OK);  // now at z
  ASSERT_EQ(e->Next(p.Out(), &fetched), S_OK);
  EXPECT_EQ(Take(p->GetName()), u"Z");
  // After the last parameter, Next returns E_FAIL, sets fetched to false and leaves the out
  // reference empty.
  EXPECT_EQ(e->Next(p.Out(), &fetched), E_FAIL);
  EXPECT_FALSE(fetched);
  EXPECT_FALSE(p);
  // After z no parameters remain, so skipping 5 is refused with E_INVALIDARG.
  EXPECT_EQ(e->Skip(5), E_INVALIDARG);
  EXPECT_EQ(e->Reset(), S_OK);
  TZRKRef<IZRKParametersEnum> c;
  // The clone is taken after Reset, so its first Next gives X.
  ASSERT_EQ(e->Clone(c.Out()), S_OK);
  ASSERT_EQ(c->Next(p.Out(), &fetched), S_OK);
  EXPECT_EQ(Take(p->GetName()), u"X");
}

// A form that only has a name, for look-ups.
class NamedForm final : public TZRKInterfaced, public IZRKPluginForm {
 public:
  // Only GetFormName returns content. Every other form method is a stub, so the plug-in can store
  // the form and find it by name.
  explicit NamedForm(std::u16string name) : FName(std::move(name)) {}
  // The form answers only for IZRKUnknown and IZRKPluginForm, and it adds a reference to the
  // object it returns.
  ZRKResult QueryInterface(const ostro::Guid& iid, void** object) override {
    if (iid == IID_IZRKUnknown || iid == IID_IZRKPluginForm) {
      *object = static_cast<IZRKPluginForm*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ZRK_IMPLEMENT_REFCOUNT
  ZRKResult Show() override { return S_OK; }
  ZRKResult Hide() override { return S_OK; }
  ZRKResult ShowAsMDIChild(void*) override { return S_OK; }
  int32_t ShowModal() override { return 0; }
  ZRKResult ShowParented(void*) override { return S_OK; }
  ZRKResult SetFormData(void*) override { return S_OK; }
  ZRKBStr GetTitle() override { return nullptr; }
  void SetTitle(const char16_t*) override {}
  bool GetVisible() override { return false; }
  void SetVisible(bool) override {}
  // Each call returns a newly allocated counted copy of the name.
  ZRKBStr GetFormName() override { return ZRKAllocString(FName); }

 private:
  std::u16string FName;
};

TEST(Plugin, ActionsIgnoreCaseFormsMatchExactlyIdentifiersAreBounded) {
  // The second argument reads back as the description and the fourth as the minor version.
  TZRKRef<TZRKPlugin> plugin(new TZRKPlugin(u"me", u"test plug-in", 0, 1));
  plugin->AddAction(u"GetSubTypesCount");
  // The TZRKRef lives only for this statement. The form is later reached through the plug-in.
  plugin->AddForm(TZRKRef<IZRKPluginForm>(new NamedForm(u"Viewer")).Get());
  plugin->AddIdentifier(IID_IZRKHost);

  TZRKRef<IZRKAction> a;
  ASSERT_EQ(plugin->GetAction(TZRKBStr(u"getsubtypescount").Get(), a.Out()), S_OK);
  EXPECT_TRUE(a);
  // A missing action is not an error: the call answers S_OK with an empty out reference.
  ASSERT_EQ(plugin->GetAction(TZRKBStr(u"Missing").Get(), a.Out()), S_OK);
  EXPECT_FALSE(a);

  TZRKRef<IZRKPluginForm> f;
  EXPECT_EQ(plugin->GetForm(TZRKBStr(u"Viewer").Get(), f.Out()), S_OK);
  EXPECT_TRUE(f);
  // "Wrong index": a form name in other letter case is not found.
  EXPECT_EQ(plugin->GetForm(TZRKBStr(u"viewer").Get(), f.Out()), E_UNEXPECTED);
  EXPECT_FALSE(f);
  // GetFormByName also matches case exactly, and it answers null instead of an error code.
  EXPECT_EQ(plugin->GetFormByName(TZRKBStr(u"VIEWER").Get()), nullptr);

  EXPECT_EQ(plugin->GetIdentifierCount(), 1);
  EXPECT_EQ(plugin->GetIdentifier(0), IID_IZRKHost);
  EXPECT_TRUE(plugin->GetIdentifier(1).IsNull());  // "Index is out of bounds"
  EXPECT_EQ(Take(plugin->GetDescription()), u"test plug-in");
  EXPECT_EQ(plugin->GetMinorVersion(), 1);
}

// SetHost asks the OnSetHost handler and stores the host only when the handler sets accept to
// true.
TEST(Plugin, SetHostAsksTheHandler) {
  TZRKRef<TZRKPlugin> plugin(new TZRKPlugin(u"", u"", 0, 0));
  class Host final : public TZRKInterfaced, public IZRKHost {
   public:
    ZRKResult QueryInterface(const ostro::Guid&, void** o) override {
      *o = nullptr;
      return E_NOINTERFACE;
    }
    ZRK_IMPLEMENT_REFCOUNT
  };
  TZRKRef<IZRKHost> host(new Host);
  // The variable is static, so the lambda can read it without capturing anything; the data pointer
  // of the handler pair is null.
  static bool allow = false;
  plugin->SetOnSetHostEvent({[](void*, IZRKPlugin*, bool* accept) { *accept = allow; }, nullptr});
  // A refused host still answers S_OK. Only GetHost shows that the host was not stored.
  EXPECT_EQ(plugin->SetHost(host.Get()), S_OK);
  TZRKRef<IZRKHost> got;
  plugin->GetHost(got.Out());
  EXPECT_FALSE(got);
  allow = true;
  plugin->SetHost(host.Get());
  plugin->GetHost(got.Out());
  EXPECT_EQ(got.Get(), host.Get());
  plugin->SetOnSetHostEvent({[](void*, IZRKPlugin*, bool*) { throw 1; }, nullptr});
  // If the handler throws, SetHost answers E_UNEXPECTED and the exception does not get out.
  EXPECT_EQ(plugin->SetHost(nullptr), E_UNEXPECTED);
}

TEST(PluginManager, BuiltInPluginsRelayEventsAndUnload) {
  TZRKPluginManager m;
  std::vector<std::string> seen;
  // Event names match without regard to case. For "changed", the handlers named "Changed" and
  // "CHANGED" run in the order they were pushed, and "other" does not run.
  m.Events.push_back({u"Changed", [&](TZRKCustomPluginManager* s, void* d) {
                        EXPECT_EQ(s, &m);
                        seen.push_back(std::string("a:") + static_cast<const char*>(d));
                      }});
  m.Events.push_back({u"other", [&](TZRKCustomPluginManager*, void*) { seen.push_back("b"); }});
  m.Events.push_back({u"CHANGED", [&](TZRKCustomPluginManager*, void*) { seen.push_back("c"); }});

  TZRKRef<TZRKPlugin> p(new TZRKPlugin(u"", u"", 1, 0));
  // The manager has no event callback until a plug-in is added.
  EXPECT_FALSE(m.HasEventCallback());
  ASSERT_TRUE(m.AddPlugin(p.Get()));
  EXPECT_TRUE(m.HasEventCallback());
  EXPECT_EQ(m.GetPluginsCount(), 1);
  // A plug-in added directly has no module handle.
  EXPECT_EQ(p->GetHandle(), nullptr);
  EXPECT_FALSE(TZRKBStr::Adopt(p->GetFileName()).View().empty());  // the program's own file

  char data[] = "x";
  // The data pointer reaches the handler unchanged, and the handler reads it as a C string, giving
  // "a:x".
  p->EventInterface()->PerformEvent(TZRKBStr(u"changed").Get(), data);
  EXPECT_EQ(seen, (std::vector<std::string>{"a:x", "c"}));

  // With one plug-in, index 1 is out of range. A bad index throws ERangeError with the text "Index
  // wrong".
  EXPECT_THROW(m.GetPlugin(1), ERangeError);
  try {
    m.GetPlugin(5);
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Index wrong");
  }
  // Calling an action that no plug-in has yields an empty reference.
  EXPECT_EQ(m.Invokes(0).Call(u"Missing", {}).Get(), nullptr);

  ASSERT_TRUE(m.UnloadPlugin(0));
  EXPECT_EQ(m.GetPluginsCount(), 0);
  EXPECT_FALSE(m.HasEventCallback());  // dropped with the last plug-in
  // Unloading from an empty manager answers false.
  EXPECT_FALSE(m.UnloadPlugin(0));
  ASSERT_TRUE(m.AddPlugin(p.Get()));
  EXPECT_TRUE(m.HasEventCallback());  // a new one
}

// A failed load shows up in the result and in LastLoadError.
TEST(PluginManager, LoadingNeverRaisesForFilesThatAreNoModules) {
  TZRKPluginManager m;
  EXPECT_FALSE(m.LoadPlugin("/nonexistent/viewer.so"));
  EXPECT_EQ(m.LastLoadError(), "the file does not exist");
  bool asked = false;
  // OnLoad is asked about a file and can refuse it by clearing load. Here it refuses the program's
  // own executable.
  m.OnLoad = [&](const std::string&, bool& load) {
    asked = true;
    load = false;
  };
  EXPECT_FALSE(m.LoadPlugin("/proc/self/exe"));
  EXPECT_TRUE(asked);
  m.OnLoad = nullptr;
  // Loading stops at the first failure; an empty list succeeds.
  EXPECT_TRUE(m.LoadPlugins());
}

TEST(PluginModule, BuildsItsPluginFromItsSettings) {
  TZRKPluginModule module;
  module.Author = u"A";
  module.MajorVersion = 2;
  // Action "Run" has one parameter, "First", of type ptString, with the optional flag set, as
  // GetIsOptional shows below.
  module.Actions.push_back({u"Run", {{u"First", ptString, true}}, nullptr});
  TZRKGuid g;
  g.SetText(u"{04580D43-A86E-4C74-A606-F3F4301DD078}");
  module.Guids.push_back(g);
  // No plug-in event exists before Loaded() builds the plug-in.
  EXPECT_EQ(module.PluginEvent(), nullptr);
  module.Loaded();
  ASSERT_NE(module.GetPlugin(), nullptr);
  EXPECT_EQ(module.Plugin()->GetMajorVersion(), 2);
  // Identifier 0 is IID_IZRKPlugin, not the GUID added to Guids.
  EXPECT_EQ(module.Plugin()->GetIdentifier(0), IID_IZRKPlugin);
  // Action look-up ignores case, so "RUN" finds "Run".
  auto a = TZRKRef<IZRKAction>::Adopt(module.Plugin()->GetNamedAction(TZRKBStr(u"RUN").Get()));
  ASSERT_TRUE(a);
  auto p = TZRKRef<IZRKParameter>::Adopt(a->GetParameter(0));
  EXPECT_EQ(p->GetParameterType(), ptString);
  EXPECT_TRUE(p->GetIsOptional());

  TZRKGuid bad;
  try {
    // Eight hex digits without braces or dashes are refused with EParserError.
    bad.SetText(u"04580D43");
    FAIL();
  } catch (const EParserError& e) {
    EXPECT_STREQ(e.what(), "Wrong GUID format");
  }
}

}  // namespace
