// Changes that name what an edit touched: only the touched states lose their
// drawing data and cached pictures, every other state is drawn from the
// cache as it was, and no picture goes stale (edits taken back, several
// sizes of one state, a new bitmap, a change of the whole style).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dockstyles/core/DockElems.h"
#include "dockstyles/core/DockStyles.h"

using namespace ostro::dockstyles;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;

class StyleChanges : public ::testing::Test {
 public:
  void SetUp() override {
    FStyles.DefineElements(TZRKDockElems::Class);
    Build();
  }

  // A fresh style whose three states are in no cache yet.
  void Build() {
    FStyle = FStyles.Add(u"C" + std::u16string(1, char16_t(u'0' + FStyles.Count())));
    // Opaque columns of 4 pixels: red, green, blue.
    TZRKStyleBitmap bmp;
    bmp.Resize(12, 4, 0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 12; ++x) bmp.Row(y)[x] = x < 4 ? kRed : x < 8 ? kGreen : kBlue;
    FStyle->SetBitmap(bmp);
    // Three elements, each drawn by one state with a red tile.
    FPanelZone = FStyle->GetElem<TZRKPanelZoneElem>();
    FA = FPanelZone->Background();
    FB = FStyle->GetElem<TZRKSiteBackElem>()->Normal();
    FC = FStyle->GetElem<TZRKEmptyZoneElem>()->Background();
    for (TZRKElemState* s : {FA, FB, FC}) s->Add<TZRKTileLayer>()->Region().SetAsString(u"0,0,4,4");
    FStyle->Changed();
  }

  TZRKTileLayer* Tile(TZRKElemState* s) { return static_cast<TZRKTileLayer*>(s->Layers(0)); }

  // Draws a state through the cache into a w x h picture; tells whether it
  // came from the cache and gives the picture.
  struct TDrawn {
    bool Hit;
    TZRKBuffer Picture;
  };
  TDrawn Draw(TZRKElemState* s, int w = 10, int h = 10, int dpi = dv100) {
    TZRKBuffer out(bf32bit, w, h);
    TZRKRasterCanvas c(out);
    c.FillPixel(out.Bounds(), kYellow, pmCopy);
    TZRKCacheStats& stats = FStyles.Cache().Stats();
    const TZRKCacheStats before = stats;
    s->Draw(dpi, c, out.Bounds());
    EXPECT_EQ(stats.DirectDraws, before.DirectDraws);
    EXPECT_EQ(stats.Hits + stats.Redraws, before.Hits + before.Redraws + 1);
    return {stats.Hits > before.Hits, std::move(out)};
  }

  TZRKDockStyles FStyles;
  TZRKDockStyle* FStyle = nullptr;
  TZRKPanelZoneElem* FPanelZone = nullptr;
  TZRKElemState *FA = nullptr, *FB = nullptr, *FC = nullptr;
};

TEST_F(StyleChanges, AnEditRedrawsTheEditedElementAloneWithTheNewValue) {
  struct TCase {
    const char* Name;
    // Edits FA's element and answers the change announced.
    std::function<TZRKStyleChange(StyleChanges&)> Edit;
    uint32_t Inside;  // at 7,5 afterwards
    uint32_t Left;    // at 1,5 afterwards
  };
  const TCase cases[] = {
      {"layer region",
       [](StyleChanges& t) {
         t.Tile(t.FA)->Region().SetAsString(u"4,0,8,4");
         return TZRKStyleChange::Of(*t.Tile(t.FA));
       },
       kGreen, kGreen},
      {"layer margins",
       [](StyleChanges& t) {
         t.Tile(t.FA)->Margins().SetAsString(u"3,0,0,0");
         return TZRKStyleChange::Of(*t.Tile(t.FA));
       },
       kRed, 0xFF000000},  // an opaque state's buffer is copied, black where no layer is
      {"a new colour layer on top",
       [](StyleChanges& t) {
         t.FA->Add<TZRKColorLayer>()->Color().SetAs(0x00FF0000);  // blue as 0x00BBGGRR
         return TZRKStyleChange::Of(*t.FA);
       },
       kBlue, kBlue},
      {"layer left out at 100%",
       [](StyleChanges& t) {
         t.FA->Add<TZRKColorLayer>()->Color().SetAs(0x00FF0000);
         t.FA->Layers(1)->SetDpi(1 << dv200);
         return TZRKStyleChange::Of(*t.FA);
       },
       kRed, kRed},
      {"the element with its margin and a region (element named)",
       [](StyleChanges& t) {
         t.FPanelZone->Content()->SetAsString(u"5,5,5,5");
         t.Tile(t.FA)->Region().SetAsString(u"8,0,12,4");
         return TZRKStyleChange::Of(*static_cast<TZRKStyleElem*>(t.FPanelZone));
       },
       kBlue, kBlue},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Build();
    // Warm: every state in the cache.
    for (TZRKElemState* s : {FA, FB, FC}) Draw(s);
    ASSERT_TRUE(Draw(FA).Hit);
    FStyle->Changed(c.Edit(*this));
    EXPECT_TRUE(Draw(FB).Hit);
    EXPECT_TRUE(Draw(FC).Hit);
    TDrawn a = Draw(FA);
    EXPECT_FALSE(a.Hit);
    EXPECT_EQ(a.Picture.Pixel(7, 5), c.Inside);
    EXPECT_EQ(a.Picture.Pixel(1, 5), c.Left);
    EXPECT_EQ(Draw(FB).Picture.Pixel(5, 5), kRed);
    // And from then on from the cache again.
    EXPECT_TRUE(Draw(FA).Hit);
  }
}

TEST_F(StyleChanges, AnEditOfSeveralElementsDropsEachOfThem) {
  // One colour given to two selected elements at once.
  for (TZRKElemState* s : {FA, FB, FC}) Draw(s);
  for (TZRKElemState* s : {FA, FC}) s->Add<TZRKColorLayer>()->Color().SetAs(0x0000FF00);
  TZRKStyleChange change;
  change.Add(FA->Elem()).Add(FC->Elem());
  FStyle->Changed(change);
  EXPECT_FALSE(FStyles.Cache().Holds(FA->Id()));
  EXPECT_FALSE(FStyles.Cache().Holds(FC->Id()));
  EXPECT_TRUE(FStyles.Cache().Holds(FB->Id()));
  for (TZRKElemState* s : {FA, FC}) {
    TDrawn d = Draw(s);
    EXPECT_FALSE(d.Hit);
    EXPECT_EQ(d.Picture.Pixel(5, 5), kGreen);
  }
  TDrawn b = Draw(FB);
  EXPECT_TRUE(b.Hit);
  EXPECT_EQ(b.Picture.Pixel(5, 5), kRed);
}

TEST_F(StyleChanges, EditsTakenBackLeaveNoStalePictureAtAnySizeOrDpi) {
  // The state is cached at three sizes and two DPIs.
  const int sizes[][3] = {{10, 10, dv100}, {12, 6, dv100}, {10, 10, dv200}};
  for (const auto& s : sizes) Draw(FA, s[0], s[1], s[2]);
  for (const char16_t* region : {u"4,0,8,4", u"0,0,4,4", u"4,0,8,4", u"0,0,4,4"}) {
    Tile(FA)->Region().SetAsString(region);
    FStyle->Changed(TZRKStyleChange::Of(*Tile(FA)));
    const uint32_t want = region[0] == u'4' ? kGreen : kRed;
    for (const auto& s : sizes) {
      TDrawn d = Draw(FA, s[0], s[1], s[2]);
      EXPECT_FALSE(d.Hit);
      EXPECT_EQ(d.Picture.Pixel(s[0] - 1, s[1] - 1), want);
      EXPECT_TRUE(Draw(FA, s[0], s[1], s[2]).Hit);
    }
  }
  // A layer deleted and one moved count as edits of their state.
  FA->Add<TZRKColorLayer>()->Color().SetAs(0x00FF0000);
  FStyle->Changed(TZRKStyleChange::Of(*FA));
  EXPECT_EQ(Draw(FA).Picture.Pixel(5, 5), kBlue);
  FA->MoveLayer(1, 0);
  FStyle->Changed(TZRKStyleChange::Of(*FA));
  EXPECT_EQ(Draw(FA).Picture.Pixel(5, 5), kRed);
  FA->Delete(1);
  FStyle->Changed(TZRKStyleChange::Of(*FA));
  EXPECT_EQ(Draw(FA).Picture.Pixel(5, 5), kBlue);
}

TEST_F(StyleChanges, ANewBitmapOrAWholeChangeRedrawsEveryState) {
  struct TCase {
    const char* Name;
    bool NewBitmap;
    bool Whole;
  };
  for (const TCase& c : {TCase{"new bitmap, edit of one layer announced", true, false},
                         TCase{"whole style", false, true}}) {
    SCOPED_TRACE(c.Name);
    Build();
    for (TZRKElemState* s : {FA, FB, FC}) Draw(s);
    if (c.NewBitmap) {
      TZRKStyleBitmap bmp = FStyle->Bitmap();
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) bmp.Row(y)[x] = kGreen;
      FStyle->SetBitmap(bmp);
    }
    FStyle->Changed(c.Whole ? TZRKStyleChange::Whole() : TZRKStyleChange::Of(*Tile(FA)));
    EXPECT_EQ(FStyles.Cache().Count(), 0u);
    for (TZRKElemState* s : {FA, FB, FC}) {
      TDrawn d = Draw(s);
      EXPECT_FALSE(d.Hit);
      EXPECT_EQ(d.Picture.Pixel(5, 5), c.NewBitmap ? kGreen : kRed);
    }
  }
}

TEST_F(StyleChanges, BoundSetsAreToldWhatChangedWhileTheChangeIsTold) {
  TZRKDockElems set(FStyle);
  struct TSeen {
    TZRKElemSetChanges Flags = 0;
    bool Whole = false, TouchesA = false, TouchesPanelZone = false, TouchesB = false;
    int Calls = 0;
  } seen;
  set.OnChange = [&](TZRKElemSet&, TZRKElemSetChanges changes) {
    const TZRKStyleChange* c = FStyle->ChangeInProgress();
    ASSERT_NE(c, nullptr);
    seen = {changes,         c->IsWhole(),
            c->Touches(*FA), c->Touches(*static_cast<TZRKStyleElem*>(FPanelZone)),
            c->Touches(*FB), seen.Calls + 1};
  };
  FStyle->Changed(TZRKStyleChange::Of(*Tile(FA)));
  EXPECT_EQ(seen.Calls, 1);
  EXPECT_EQ(seen.Flags, escProps);
  EXPECT_FALSE(seen.Whole);
  EXPECT_TRUE(seen.TouchesA);
  EXPECT_TRUE(seen.TouchesPanelZone);  // the element of an edited state
  EXPECT_FALSE(seen.TouchesB);
  EXPECT_EQ(FStyle->ChangeInProgress(), nullptr);
  FStyle->Changed();
  EXPECT_EQ(seen.Calls, 2);
  EXPECT_TRUE(seen.Whole);
  EXPECT_TRUE(seen.TouchesB);
  // A handler that fails leaves no change behind.
  set.OnChange = [](TZRKElemSet&, TZRKElemSetChanges) { throw std::runtime_error("x"); };
  EXPECT_THROW(FStyle->Changed(TZRKStyleChange::Of(*FB)), std::runtime_error);
  EXPECT_EQ(FStyle->ChangeInProgress(), nullptr);
  set.OnChange = nullptr;
}

TEST(BitmapCacheSizes, AStateKeepsItsLastFewSizesAndDropsTheLeastRecentlyUsed) {
  TBitmapCache cache;
  int64_t now = 0;
  cache.SetClock([&] { return now; });
  bool usable = false;
  auto get = [&](int id, int w, int dpi = dv100) {
    ++now;
    cache.GetBuffer(id, dpi, w, 4, bf32bit, usable);
    return usable;
  };
  // Two sizes drawn alternately, as tabs of two widths in one repaint.
  EXPECT_FALSE(get(1, 51));
  EXPECT_FALSE(get(1, 69));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(get(1, 51));
    EXPECT_TRUE(get(1, 69));
  }
  // The same size at another DPI is another picture.
  EXPECT_FALSE(get(1, 51, dv200));
  EXPECT_TRUE(get(1, 51));
  // Past the limit the least recently used size (69) gives way.
  ASSERT_EQ(TBitmapCache::MaxSizesPerState, 4u);
  EXPECT_FALSE(get(1, 80));
  EXPECT_TRUE(get(1, 51, dv200));
  EXPECT_FALSE(get(1, 90));
  EXPECT_FALSE(get(1, 69));
  EXPECT_TRUE(get(1, 90));
  // Other states are not affected; a dropped state starts over.
  EXPECT_FALSE(get(2, 51));
  cache.Drop(1);
  EXPECT_FALSE(cache.Holds(1));
  EXPECT_TRUE(cache.Holds(2));
  EXPECT_FALSE(get(1, 90));
  // Sizes unused for longer than the limit are collected on the next miss.
  now += TBitmapCache::MaxAgeMs + 1;
  EXPECT_FALSE(get(3, 10));
  EXPECT_FALSE(cache.Holds(1));
  EXPECT_EQ(cache.Count(), 1u);
}

}  // namespace
