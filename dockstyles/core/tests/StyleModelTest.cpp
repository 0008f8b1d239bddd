// The registry, styles, element sets, elements, states and layers.

#include <gtest/gtest.h>

#include "dockstyles/core/DockElems.h"
#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/DockStyles.h"

using namespace ostro::dockstyles;

namespace {

// Collects the property names of a class table in table order, so that a whole table can be
// compared with one expected list.
std::vector<std::string> Names(const TZRKClassInfo& info) {
  std::vector<std::string> names;
  for (const TZRKPropInfo* p : info.Props()) names.push_back(p->Name);
  return names;
}

// Runs f and returns the message of the std::exception it throws, or "(no error)" when f returns
// normally, so a call that should fail but does not shows up as a plain string mismatch; an
// exception of any other type still escapes the test.
template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(StyleModel, BuiltinsAreRegisteredLazilyInOrder) {
  // The registry is process-wide and may hold more than the built-ins, hence at least six; the
  // first six keep registration order, and Style(i) and RegSources(i) share the same index.
  TZRKDockStyles& styles = DockStyles();
  ASSERT_GE(styles.Count(), 6);
  const char16_t* expected[] = {u"VS2005",     u"VS2010",     u"VS2012",
                                u"VS2012Dark", u"VS2012Blue", u"VCLStyle"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(styles.Style(i)->Name(), expected[i]);
    EXPECT_EQ(styles.RegSources(i).Name, expected[i]);
  }
  EXPECT_EQ(styles.DefaultRegSource().Name, u"VS2012");
  // The default registration keeps its source as a resource source, so the cast exposes the
  // resource name the style is loaded from.
  EXPECT_EQ(static_cast<const TZRKResourceSource&>(*styles.DefaultRegSource().Source).ResName(),
            "ZRK_VS2012_DOCKSTYLE");
  TZRKDockStyle* style = nullptr;
  // Lookup ignores case, so "vs2012" finds "VS2012"; the style found is loaded, no longer lazy,
  // and is the same object DefaultStyle returns.
  ASSERT_TRUE(styles.TryGetByName(u"vs2012", style));
  EXPECT_EQ(style->Name(), u"VS2012");
  EXPECT_FALSE(style->IsLazy());
  EXPECT_TRUE(style->IsValid());
  EXPECT_EQ(&styles.DefaultStyle(), style);
  // An unknown name makes TryGetByName return false, while GetByName throws with the name quoted.
  EXPECT_FALSE(styles.TryGetByName(u"VS2013", style));
  EXPECT_EQ(ErrorOf([&] { styles.GetByName(u"Nope"); }), "Style \"Nope\" is not found");
}

TEST(StyleModel, RegistryErrors) {
  // A registry built locally starts empty, so neither default lookup has anything to return, and
  // the two report this with different messages.
  TZRKDockStyles styles;
  EXPECT_EQ(ErrorOf([&] { styles.DefaultStyle(); }), "Default style is not registred.");
  EXPECT_EQ(ErrorOf([&] { styles.DefaultRegSource(); }), "No default style has been registered.");
  styles.Register(u"A", "RES_A", true);
  // Only one registration may be the default; the second attempt throws and "A" stays the default.
  EXPECT_EQ(ErrorOf([&] { styles.Register(u"B", "RES_B", true); }), "Duplicate default style.");
  EXPECT_EQ(styles.DefaultRegSource().Name, u"A");
  // Registered styles are not loaded until asked for; a missing resource
  // fails then.
  EXPECT_TRUE(styles.Style(0)->IsLazy());
  // Asking for the default loads it on demand; the lookup reports the registered name "RES_A" with
  // an "_XML" suffix and leaves the style invalid.
  EXPECT_EQ(ErrorOf([&] { styles.DefaultStyle(); }), "Resource RES_A_XML not found");
  EXPECT_FALSE(styles.Style(0)->IsValid());
}

TEST(StyleModel, ElementSetsMustBeDefined) {
  TZRKDockStyles styles;
  TZRKDockStyle* style = styles.Add(u"S");
  // An element set cannot be bound to a style until its class has been passed to DefineElements on
  // the registry.
  EXPECT_EQ(ErrorOf([&] { TZRKDockElems elems(style); }),
            "Element set TZRKDockElems is not defined. Element set classes should be registered "
            "using DockStyles.DefineElements method call in its unit initialization clause.");
  styles.DefineElements(TZRKDockElems::Class);
  styles.DefineElements(TZRKDockElems::Class);  // once per class
  // The second call leaves the count unchanged, and the first and last entries show that
  // definitions keep the order of the set's element list.
  EXPECT_EQ(styles.DefinedElems().size(), 30u);
  EXPECT_EQ(styles.DefinedElems().front()->GetName(), "SiteBack");
  EXPECT_EQ(styles.DefinedElems().back()->GetName(), "BigCross");

  // A set naming a defined element under another property name adds nothing.
  static const TZRKElemRef rename[] = {{"Background", &TZRKSiteBackElem::Class}};
  static const TZRKElemSetClass same{"TSame", nullptr, rename};
  EXPECT_NO_THROW(styles.DefineElements(same));
  EXPECT_EQ(styles.DefinedElems().size(), 30u);
}

TEST(StyleModel, DuplicateElementNamesOfOtherClassesFail) {
  // A class of its own whose derived name is "Panel".
  static const TZRKClassInfo info("TZRKPanelElem", nullptr, {});
  static const TZRKElemClass other{info, CreateElem<TZRKPanelZoneElem>};
  static const TZRKElemRef refs[] = {{"Panel", &other}};
  static const TZRKElemSetClass set{"TOther", nullptr, refs};
  TZRKDockStyles styles;
  styles.DefineElements(TZRKDockElems::Class);
  // A different class under an already defined name throws, and the unchanged count shows nothing
  // from the failing set was kept.
  EXPECT_EQ(ErrorOf([&] { styles.DefineElements(set); }), "Duplicate element name Panel.");
  EXPECT_EQ(styles.DefinedElems().size(), 30u);
}

TEST(StyleModel, NamesDerivedFromClassNames) {
  EXPECT_EQ(TZRKSiteBackElem::Class.GetName(), "SiteBack");
  EXPECT_EQ(TZRKLeftPinAreaElem::Class.GetName(), "LeftPinArea");
  EXPECT_EQ(TZRKDocsZoneButtonElem::Class.GetName(), "DocsZoneButton");
  EXPECT_EQ(TZRKColorLayer::Class.LayerType(), "Color");
  EXPECT_EQ(TZRKMyLayer::Class.LayerType(), "My");
  // A leading "TZRK" is dropped in either case, and so is one trailing suffix matching the second
  // argument ignoring case: "tzrkFooLayerLayer" loses "tzrk" and one "Layer". A name with neither
  // keeps its text.
  EXPECT_EQ(DerivedClassName("tzrkFooLayerLayer", "LAYER"), "FooLayer");
  EXPECT_EQ(DerivedClassName("Plain", "ELEM"), "Plain");
  // Layer types are looked up ignoring case; an unknown type throws with the type named.
  EXPECT_EQ(&GetLayerClass(u"stretch"), &TZRKStretchLayer::Class);
  EXPECT_EQ(ErrorOf([] { GetLayerClass(u"Gradient"); }), "Unknown state layer type: Gradient.");
  std::vector<std::string> types;
  for (const TZRKLayerClass* c : LayerClasses()) types.push_back(c->LayerType());
  EXPECT_EQ(types, (std::vector<std::string>{"Empty", "Color", "Stretch", "Center", "Tile", "My"}));
}

TEST(StyleModel, PropertyTablesListBaseClassPropertiesFirst) {
  // Inherited properties come first: both layer tables below open with Dpi and Margins before
  // their own, and the top pin area ends with SpacerWidth where the left one ends with
  // SpacerHeight.
  EXPECT_EQ(Names(TZRKLeftPinAreaElem::Info),
            (std::vector<std::string>{"Background", "Content", "NormalTab", "NormalTextColor",
                                      "HotTab", "HotTextColor", "TabContent", "ShowTabImage",
                                      "Spacer", "SpacerHeight"}));
  EXPECT_EQ(Names(TZRKTopPinAreaElem::Info).back(), "SpacerWidth");
  EXPECT_EQ(Names(TZRKStretchLayer::Class.Info),
            (std::vector<std::string>{"Dpi", "Margins", "Region", "RecolorFrom", "RecolorTo",
                                      "StretchMargins"}));
  EXPECT_EQ(Names(TZRKColorLayer::Class.Info),
            (std::vector<std::string>{"Dpi", "Margins", "Color", "Alpha"}));
  // Long tables are checked at fixed positions, so any change in the order of inherited or own
  // properties moves these names and fails.
  const auto docBtn = Names(TZRKDocsZoneButtonElem::Info);
  EXPECT_EQ(docBtn.front(), "Width");
  EXPECT_EQ(docBtn[3], "InactiveClose");
  EXPECT_EQ(docBtn[11], "InactiveLeft");
  EXPECT_EQ(docBtn[22], "DownMenu");
  EXPECT_EQ(docBtn.back(), "GroupContent");
  const auto frameBtn = Names(TZRKPanelButtonElem::Info);
  EXPECT_EQ(frameBtn[3], "InactiveMenu");
  EXPECT_EQ(frameBtn[13], "HotUnpin");
  EXPECT_EQ(frameBtn[26], "DownClose");
  EXPECT_EQ(frameBtn.back(), "SpacerWidth");
  const auto cross = Names(TZRKBigCrossElem::Info);
  EXPECT_EQ(cross[3], "EnabledLeft");
  EXPECT_EQ(cross[5], "LeftMargins");
  EXPECT_EQ(cross.back(), "TabsMargins");
  EXPECT_EQ(Names(TZRKGroupFormElem::Info)[8], "CaptionMargins");

  // Every element class: each property's index is its position.
  TZRKDockStyles styles;
  styles.DefineElements(TZRKDockElems::Class);
  for (const TZRKElemClass* cls : styles.DefinedElems()) {
    const auto& props = cls->Info.Props();
    // Each property's Index must equal its position in Props(), inherited ones included, so
    // Props()[p->Index] is p itself.
    for (size_t i = 0; i < props.size(); ++i) EXPECT_EQ(props[i]->Index, int(i)) << props[i]->Name;
  }
}

TEST(StyleModel, AnElementAbsentFromTheFileHasDefaults) {
  TZRKDockStyles styles;
  styles.DefineElements(TZRKDockElems::Class);
  TZRKDockStyle* style = styles.Add(u"Empty");
  // A style with nothing loaded still hands out elements with default values; the second call
  // returns the same object, so each element is created once and kept by the style.
  auto* panel = style->GetElem<TZRKPanelElem>();
  EXPECT_EQ(style->GetElem<TZRKPanelElem>(), panel);
  // The defaults seen here are no layers, zero content margins with all sides scaling, a zero
  // color written as "$00000000", false Booleans, an unscaled zero width, vaTop and fbNormal.
  EXPECT_EQ(panel->ActiveCaption()->LayerCount(), 0);
  EXPECT_TRUE(panel->CaptionContent()->IsZero());
  EXPECT_EQ(panel->CaptionContent()->Scaling(), AllSidesScale);
  EXPECT_EQ(panel->ActiveTextColor()->GetAsString(), u"$00000000");
  EXPECT_FALSE(panel->ShowHeaderImage());
  auto* btn = style->GetElem<TZRKPanelButtonElem>();
  EXPECT_EQ(btn->Width()->Base(), 0);
  EXPECT_FALSE(btn->Width()->Scaled());
  EXPECT_EQ(btn->GroupVertAlign(), TZRKVertAlign::vaTop);
  EXPECT_EQ(style->GetElem<TZRKPanelFormElem>()->BorderKind(), TZRKFloatBorderKind::fbNormal);
}

TEST(StyleModel, LayersMoveAndAreFound) {
  TZRKDockStyles styles;
  TZRKDockStyle* style = styles.Add(u"S");
  TZRKElemState* s = style->GetElem<TZRKEmptyZoneElem>()->Background();
  TZRKStateLayer* a = s->Add<TZRKColorLayer>();
  TZRKStateLayer* b = s->Add<TZRKEmptyLayer>();
  TZRKStateLayer* c = s->Add<TZRKTileLayer>();
  // Ids grow with each Add, and LayerById finds a layer by its id; an id no layer has gives
  // nullptr.
  EXPECT_LT(a->Id(), b->Id());
  EXPECT_EQ(s->LayerById(b->Id()), b);
  EXPECT_EQ(s->LayerById(-5), nullptr);
  // Starting from [a,b,c], moving index 0 to 5 puts a last, because a target past the end goes to
  // the end, giving [b,c,a]; moving 1 to 1 changes nothing; moving 2 to 0 gives [a,b,c] again.
  s->MoveLayer(0, 5);
  EXPECT_EQ(s->Layers(0), b);
  EXPECT_EQ(s->Layers(2), a);
  s->MoveLayer(1, 1);
  EXPECT_EQ(s->Layers(1), c);
  s->MoveLayer(2, 0);
  EXPECT_EQ(s->First(), a);
  EXPECT_EQ(s->Last(), c);
  // Out-of-range indexes throw with the bad index in the message, both for reading a layer and for
  // the source of a move.
  EXPECT_EQ(ErrorOf([&] { s->Layers(3); }), "List index out of bounds (3)");
  EXPECT_EQ(ErrorOf([&] { s->MoveLayer(-1, 0); }), "List index out of bounds (-1)");
  s->Clear();
  EXPECT_EQ(s->LayerCount(), 0);
}

TEST(StyleModel, BoundSetsFollowTheirStyle) {
  TZRKDockStyles styles;
  styles.DefineElements(TZRKDockElems::Class);
  TZRKDockStyle* style = styles.Add(u"S");
  TZRKDockElems elems(style);
  // A new style is not valid until loaded: no elements yet.
  EXPECT_EQ(elems.SiteBack(), nullptr);
  std::vector<TZRKElemSetChanges> seen;
  // A plain Changed() reports escProps; after a new bitmap, Changed() reports escProps combined
  // with escBitmap.
  elems.OnChange = [&](TZRKElemSet&, TZRKElemSetChanges c) { seen.push_back(c); };
  style->Changed();
  EXPECT_EQ(seen, (std::vector<TZRKElemSetChanges>{escProps}));
  style->SetBitmap(TZRKStyleBitmap{});
  style->Changed();
  EXPECT_EQ(seen.back(), escProps | escBitmap);
  // Deleting the style unbinds the set, which then reports escAll.
  styles.Delete(style);
  EXPECT_EQ(elems.Style(), nullptr);
  EXPECT_EQ(seen.back(), escAll);
}

}  // namespace
