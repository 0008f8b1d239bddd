// Rendering of states: opacity, the paint modes of each layer kind, the
// cache, recolouring, regions, and pixels of built-in elements at two DPIs.

#include <gtest/gtest.h>

#include "dockstyles/core/DockElems.h"
#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/DockStyles.h"

using namespace ostro::dockstyles;

namespace {

// Tests how element states paint: the opacity of a layer stack, stretch, tile and center layers,
// the shared picture cache, recolouring, clip regions, nested buffered drawing and sample pixels
// of a built-in style. The fixture builds one style over a 32x8 bitmap of known pixel blocks and
// gives each test the background state of its empty-zone element to fill with layers. Most tests
// paint into a buffer made by Canvas and read single pixels back. Constants here are 0xAARRGGBB,
// while Color().SetAs takes 0x00BBGGRR, so 0x000000FF is red.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

class Rendering : public ::testing::Test {
 protected:
  void SetUp() override {
    FStyles.DefineElements(TZRKDockElems::Class);
    FStyle = FStyles.Add(u"R");
    // Bitmap: row 0..3 at x 0..9: red | green | blue columns of 4, 2, 4;
    // a translucent 5x5 block at 10,0; an opaque 5x5 block at 16,0;
    // a white dot with clear surroundings at 22,0 (3x3).
    TZRKStyleBitmap bmp;
    // Resize fills with 0, so every pixel not written below is fully transparent; for example,
    // region 24,4,30,8 reads only zeros.
    bmp.Resize(32, 8, 0);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 10; ++x) bmp.Row(y)[x] = x < 4 ? kRed : x < 6 ? kGreen : kBlue;
    }
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        bmp.Row(y)[10 + x] = 0x80FFFFFF;
        bmp.Row(y)[16 + x] = kBlue;
      }
    }
    // Only (23,1) is set in the 3x3 block at 22,0, and its eight neighbours stay 0; the center,
    // tile and region tests depend on that single middle pixel.
    bmp.Row(1)[23] = kWhite;
    FStyle->SetBitmap(bmp);
    FStyle->Changed();
    FState = FStyle->GetElem<TZRKEmptyZoneElem>()->Background();
  }

  // Adds a layer of kind L on top of FState and sets its source rectangle as
  // "left,top,right,bottom" in bitmap pixels; for example, "16,0,21,5" is the 5x5 opaque blue
  // block.
  template <class L>
  L* Region(std::u16string_view region) {
    auto* l = FState->Add<L>();
    l->Region().SetAsString(region);
    return l;
  }
  // pmCopy writes the fill unblended, so a fill of 0 gives a fully transparent buffer to paint
  // onto.
  static TZRKBuffer Canvas(int w, int h, uint32_t fill) {
    TZRKBuffer b(bf32bit, w, h);
    TZRKRasterCanvas c(b);
    c.FillPixel(b.Bounds(), fill, pmCopy);
    return b;
  }

  TZRKDockStyles FStyles;
  TZRKDockStyle* FStyle;
  TZRKElemState* FState;
};

TEST_F(Rendering, StatesWithNothingToPaintPaintNothing) {
  TZRKBuffer out = Canvas(4, 4, kGreen);
  TZRKRasterCanvas c(out);
  EXPECT_EQ(FState->Opacity(dv100), roEmpty);
  FState->Draw(dv100, c, {0, 0, 4, 4});
  auto* l = FState->Add<TZRKColorLayer>();
  // Limited to 200%, the default colour layer leaves the state empty at 100%, so the dv100 draw
  // keeps the green fill, but at dv200 the state is opaque.
  l->SetDpi(1 << dv200);
  EXPECT_EQ(FState->Opacity(dv100), roEmpty);
  FState->Draw(dv100, c, {0, 0, 4, 4});
  EXPECT_EQ(out.Pixel(1, 1), kGreen);
  EXPECT_EQ(FState->Opacity(dv200), roOpaque);
}

// Alpha 128 gives translucent, an empty layer changes nothing, and a default colour layer makes
// the stack opaque, which holds after MoveLayer puts it at index 0.
TEST_F(Rendering, OpacityFoldsOverTheLayers) {
  auto* clear = FState->Add<TZRKColorLayer>();
  clear->SetAlpha(128);
  EXPECT_EQ(FState->Opacity(dv100), roTranslucent);
  FState->Add<TZRKEmptyLayer>();
  EXPECT_EQ(FState->Opacity(dv100), roTranslucent);
  FState->Add<TZRKColorLayer>();
  EXPECT_EQ(FState->Opacity(dv100), roOpaque);
  FState->MoveLayer(2, 0);
  EXPECT_EQ(FState->Opacity(dv100), roOpaque);
}

TEST_F(Rendering, StretchZones) {
  auto* s = Region<TZRKStretchLayer>(u"16,0,21,5");
  // Margins 0: eight empty zones make an opaque image translucent.
  EXPECT_EQ(s->Update(), roTranslucent);
  // With margins 2 the 5-pixel block splits 2,1,2 each way, and all nine zones hold opaque blue.
  s->StretchMargins().SetAsString(u"2");
  EXPECT_EQ(s->Update(), roOpaque);
  // Transparent corners and an opaque middle.
  auto* t = Region<TZRKStretchLayer>(u"22,0,25,3");
  // The dot block has transparent corners and a white middle, so the result is translucent.
  t->StretchMargins().SetAsString(u"1");
  EXPECT_EQ(t->Update(), roTranslucent);
  // This region lies wholly on untouched zero pixels, so every zone is empty.
  auto* e = Region<TZRKStretchLayer>(u"24,4,30,8");
  e->StretchMargins().SetAsString(u"1");
  EXPECT_EQ(e->Update(), roEmpty);

  // SplitLength(length, first, last) returns {first, middle, last}, and when too short the last
  // part shrinks first: 6 with 4,4 gives {4,0,2}, 3 gives {3,0,0}; a negative first counts as 0
  // and an oversized last takes all, so (5,-3,9) gives {0,0,5}.
  EXPECT_EQ(TZRKStretchLayer::SplitLength(10, 4, 4), (std::array<int32_t, 3>{4, 2, 4}));
  EXPECT_EQ(TZRKStretchLayer::SplitLength(6, 4, 4), (std::array<int32_t, 3>{4, 0, 2}));
  EXPECT_EQ(TZRKStretchLayer::SplitLength(3, 4, 4), (std::array<int32_t, 3>{3, 0, 0}));
  EXPECT_EQ(TZRKStretchLayer::SplitLength(5, -3, 9), (std::array<int32_t, 3>{0, 0, 5}));
}

TEST_F(Rendering, AStretchTargetNarrowerThanItsCornersShrinksTheRightOneFirst) {
  FState->Clear();
  // Region 0..10 is 4 red, 2 green and 4 blue columns, and margins 4,0,4,0 fix red and blue as the
  // ends. At width 14 the 2 green columns stretch to 6. At width 6 the split is {4,0,2}, so two
  // blue columns remain, and at width 3 only red is left.
  auto* s = Region<TZRKStretchLayer>(u"0,0,10,4");
  s->StretchMargins().SetAsString(u"4,0,4,0");
  auto row = [&](int width) {
    TZRKBuffer out = Canvas(16, 4, 0);
    TZRKRasterCanvas c(out);
    s->Paint(c, {0, 0, width, 4}, pmBlend);
    std::vector<uint32_t> px;
    for (int x = 0; x < width; ++x) px.push_back(out.Pixel(x, 1));
    return px;
  };
  EXPECT_EQ(row(14), (std::vector<uint32_t>{kRed, kRed, kRed, kRed, kGreen, kGreen, kGreen, kGreen,
                                            kGreen, kGreen, kBlue, kBlue, kBlue, kBlue}));
  EXPECT_EQ(row(6), (std::vector<uint32_t>{kRed, kRed, kRed, kRed, kBlue, kBlue}));
  EXPECT_EQ(row(3), (std::vector<uint32_t>{kRed, kRed, kRed}));
}

TEST_F(Rendering, TilePatternsAreMultiplesOfTheRegion) {
  auto* opaque = Region<TZRKTileLayer>(u"16,0,21,5");
  EXPECT_EQ(opaque->Opacity(), roOpaque);
  // The opaque 5x5 region gives a 20x20 pattern, four repeats each way, and the translucent block
  // gives a width of 130, 26 repeats.
  EXPECT_EQ(opaque->Pattern()->Width(), 20);
  EXPECT_EQ(opaque->Pattern()->Height(), 20);
  auto* clear = Region<TZRKTileLayer>(u"10,0,15,5");
  EXPECT_EQ(clear->Opacity(), roTranslucent);
  EXPECT_EQ(clear->Pattern()->Width(), 130);
  // Left and right are both 5, so the region has zero width and gives no pattern.
  auto* none = Region<TZRKTileLayer>(u"5,5,5,9");
  EXPECT_EQ(none->Opacity(), roEmpty);
  EXPECT_EQ(none->Pattern(), nullptr);
  // Painted from the rectangle's top-left corner.
  auto* dot = Region<TZRKTileLayer>(u"22,0,25,3");
  TZRKBuffer out = Canvas(10, 10, 0);
  TZRKRasterCanvas c(out);
  // Tiling starts at the rectangle's corner (1,1), so the dot at offset (1,1) of the 3x3 tile
  // lands at (2,2) and every 3 pixels after, for example (5,5); (3,3) is a clear tile pixel.
  dot->Paint(c, {1, 1, 10, 10}, pmBlend);
  EXPECT_EQ(out.Pixel(2, 2), kWhite);
  EXPECT_EQ(out.Pixel(5, 5), kWhite);
  EXPECT_EQ(out.Pixel(3, 3), 0u);
}

TEST_F(Rendering, SmallStatesGoThroughTheCache) {
  FState->Add<TZRKColorLayer>()->Color().SetAs(0x000000FF);
  TZRKCacheStats& stats = FStyles.Cache().Stats();
  TZRKBuffer out = Canvas(200, 60, 0);
  TZRKRasterCanvas c(out);
  // 100x50 is 5000 pixels, a size the test expects to go through the cache; the second draw moves
  // the rectangle and still hits, while a new DPI forces a redraw.
  FState->Draw(dv100, c, {0, 0, 100, 50});  // 5000 pixels
  EXPECT_EQ(stats.Redraws, 1);
  FState->Draw(dv100, c, {0, 5, 100, 55});
  EXPECT_EQ(stats.Hits, 1);
  FState->Draw(dv125, c, {0, 5, 100, 55});
  EXPECT_EQ(stats.Redraws, 2);
  // 5001x1 is 5001 pixels, one over, and is drawn without the cache.
  FState->Draw(dv100, c, {0, 0, 5001, 1});
  EXPECT_EQ(stats.DirectDraws, 1);
  // (99,54) lies only in the draws at 0,5..100,55 and shows the red colour layer.
  EXPECT_EQ(out.Pixel(99, 54), kRed);
  // A style change empties the cache.
  FStyle->Changed();
  EXPECT_EQ(FStyles.Cache().Count(), 0u);
}

TEST_F(Rendering, CacheItemsUnusedFor500msAreFreed) {
  // An injected clock makes item ages exact.
  int64_t now = 1000;
  FStyles.Cache().SetClock([&] { return now; });
  bool usable;
  FStyles.Cache().GetBuffer(1, dv100, 10, 10, bf32bit, usable);
  now += 400;
  FStyles.Cache().GetBuffer(2, dv100, 10, 10, bf32bit, usable);
  now += 200;  // item 1 is 600 ms old, item 2 200 ms
  // Getting item 3 frees item 1, idle 600 ms, past 500; items 2 and 3 remain.
  FStyles.Cache().GetBuffer(3, dv100, 10, 10, bf32bit, usable);
  EXPECT_EQ(FStyles.Cache().Count(), 2u);
  TZRKBuffer& b = FStyles.Cache().GetBuffer(2, dv100, 40, 8, bf32bit, usable);
  EXPECT_FALSE(usable);
  // A request 40 wide gets 40 + 40/8 = 45, and usable is false because the held picture was not at
  // that size.
  EXPECT_EQ(b.Width(), 45);  // grown by an eighth
}

TEST_F(Rendering, ABufferOfTheWrongFormatIsMadeAnew) {
  // Translucent at 100%, opaque at 200% (a layer there covers it): the same
  // state and size must not reuse the opaque 24-bit buffer at 100%.
  auto* clear = FState->Add<TZRKColorLayer>();
  // This alpha-0 colour layer is what leaves the state translucent at 100%.
  clear->SetAlpha(0);
  auto* solid = FState->Add<TZRKColorLayer>();
  // At 200% this default, opaque black layer covers the clear one.
  solid->SetDpi(1 << dv200);
  TZRKBuffer out = Canvas(10, 10, kWhite);
  TZRKRasterCanvas c(out);
  FState->Draw(dv200, c, {0, 0, 10, 10});
  EXPECT_EQ(out.Pixel(5, 5), 0xFF000000u);
  FState->Draw(dv100, c, {0, 0, 5, 5});  // different size: redrawn anyway
  TZRKBuffer out2 = Canvas(10, 10, kWhite);
  TZRKRasterCanvas c2(out2);
  FState->Draw(dv200, c2, {0, 0, 10, 10});
  FState->Draw(dv100, c2, {0, 0, 10, 10});
  EXPECT_EQ(out2.Pixel(5, 5), 0xFF000000u);  // what dv200 drew shows through
  TZRKBuffer out3 = Canvas(10, 10, kWhite);
  TZRKRasterCanvas c3(out3);
  FState->Draw(dv100, c3, {0, 0, 10, 10});
  EXPECT_EQ(out3.Pixel(5, 5), kWhite);  // fully transparent, not black
}

TEST_F(Rendering, RecolouringIsOnlyForAColourOtherThanNone) {
  auto* l = Region<TZRKCenterLayer>(u"0,0,4,4");
  TZRKBuffer out = Canvas(4, 4, 0);
  {
    TZRKRasterCanvas c(out);
    l->Paint(c, {0, 0, 4, 4}, pmBlend);
  }
  EXPECT_EQ(out.Pixel(1, 1), kRed);
  l->RecolorFrom().SetAs(0x000000FF);  // red
  l->RecolorTo().SetAs(clBlack);
  // The layer is reset before the second paint, after which (1,1) reads black instead of red.
  l->Reset();
  {
    TZRKRasterCanvas c(out);
    l->Paint(c, {0, 0, 4, 4}, pmBlend);
  }
  EXPECT_EQ(out.Pixel(1, 1), 0xFF000000u);
}

TEST_F(Rendering, CenterLayersKeepTheirSizeAndCleanUpInCopyMode) {
  auto* l = Region<TZRKCenterLayer>(u"22,0,25,3");
  EXPECT_EQ(l->Opacity(), roTranslucent);
  TZRKBuffer out = Canvas(8, 8, kGreen);
  TZRKRasterCanvas c(out);
  l->Paint(c, {0, 0, 8, 8}, pmCopy);
  // (0 + 8 - 3) / 2 = 2: the dot lands at 3,3; the rest is cleared.
  EXPECT_EQ(out.Pixel(3, 3), kWhite);
  EXPECT_EQ(out.Pixel(0, 0), 0u);
  EXPECT_EQ(out.Pixel(7, 7), 0u);
  // Bigger than the rectangle: cut to it.
  auto* big = Region<TZRKCenterLayer>(u"0,0,10,4");
  TZRKBuffer small = Canvas(8, 8, 0);
  TZRKRasterCanvas cs(small);
  big->Paint(cs, {2, 2, 4, 4}, pmBlend);
  EXPECT_EQ(small.Pixel(2, 2), kGreen);  // the middle of the region (x 4, 5) is green
  EXPECT_EQ(small.Pixel(3, 3), kGreen);
  EXPECT_EQ(small.Pixel(1, 2), 0u);
  EXPECT_EQ(small.Pixel(4, 2), 0u);
}

TEST_F(Rendering, RegionsOutsideTheBitmapReadNothingOutsideIt) {
  // A region far past the 32x8 bitmap with margins of the largest int still gives translucent,
  // counting only the bitmap's own pixels; the tile from 30,6 covers only zero pixels and is
  // empty.
  auto* l = Region<TZRKStretchLayer>(u"-100,-100,100000,100000");
  l->StretchMargins().SetAsString(u"2147483647");
  EXPECT_EQ(l->Opacity(), roTranslucent);
  auto* t = Region<TZRKTileLayer>(u"30,6,2147483647,2147483647");
  EXPECT_EQ(t->Opacity(), roEmpty);
  TZRKBuffer out = Canvas(20, 20, 0);
  TZRKRasterCanvas c(out);
  // Both draws, one over an extreme int rectangle, only have to return; no pixel is checked.
  FState->Draw(dv100, c, {0, 0, 20, 20});
  FState->Draw(dv100, c, {-2147483647, -2147483647, 2147483647, 2147483647});
}

TEST_F(Rendering, MakeRegionCollectsWhatIsNotClear) {
  Region<TZRKCenterLayer>(u"22,0,25,3");
  // The 3x3 dot block centred in 10..13 puts its one non-clear pixel at (11,11), returned as
  // {11,11,12,12}.
  const auto rects = FState->MakeRegion(dv100, {10, 10, 13, 13});
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (TZRKStyleRect{11, 11, 12, 12}));
  FState->Add<TZRKColorLayer>();
  EXPECT_TRUE(FState->MakeRegion(dv100, {0, 0, 3, 3}).empty());  // opaque: no region
}

TEST_F(Rendering, BufferedDrawingNestsLikeBrackets) {
  TZRKBuffer out = Canvas(8, 8, 0);
  {
    TZRKRasterCanvas target(out);
    // The inner canvas stands for target rectangle 2..6, so after EndDraw the whole-canvas fill
    // reaches out only in 2..5.
    TZRKCanvas& inner = BeginDraw(target, {2, 2, 6, 6});
    inner.FillPixel({0, 0, 8, 8}, kBlue, pmCopy);
    EndDraw();
  }
  EXPECT_EQ(out.Pixel(2, 2), kBlue);
  EXPECT_EQ(out.Pixel(1, 1), 0u);
  EXPECT_EQ(out.Pixel(6, 6), 0u);
  // EndDraw with no open BeginDraw throws.
  EXPECT_THROW(EndDraw(), EZRKDockStyles);
  TZRKRasterCanvas one(out);
  // A second canvas on a buffer that already has a live canvas throws.
  EXPECT_THROW(TZRKRasterCanvas two(out), EZRKDockStyles);
}

// Pixels of the default style's elements at 100% and 200%.
TEST(BuiltinPixels, HotCloseButtonAndDocumentStrip) {
  TZRKDockStyle& style = DockStyles().GetByName(u"VS2012");
  auto* btn = style.GetElem<TZRKPanelButtonElem>();
  auto* strip = style.GetElem<TZRKDocsZoneElem>();
  // Compares the low three bytes, blue, green and red, allowing a difference of 1 each and
  // ignoring alpha.
  auto near = [](uint32_t px, uint32_t rgb) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = (px >> shift) & 0xFF, b = (rgb >> shift) & 0xFF;
      if (std::abs(a - b) > 1) return false;
    }
    return true;
  };
  for (int dpi : {int(dv100), int(dv200)}) {
    // k scales pixel positions: the button is 16 pixels at 100% and 32 at 200%.
    const int k = dpi == dv100 ? 1 : 2;
    const int n = 16 * k;
    TZRKBuffer out(bf32bit, n, n);
    TZRKRasterCanvas c(out);
    btn->ButtonState(TZRKFrameBtnBase::bkClose, TZRKFrameBtnBase::bsHot)
        ->Draw(dpi, c, {0, 0, n, n});
    EXPECT_TRUE(near(out.Pixel(0, 0), 0x1C97EA)) << std::hex << out.Pixel(0, 0);  // hot back
    EXPECT_TRUE(near(out.Pixel(n / 2, n / 2), 0xFFFFFF)) << std::hex << out.Pixel(n / 2, n / 2);
    EXPECT_TRUE(near(out.Pixel(n / 2, 2 * k), 0x1C97EA));  // above the cross
    // The active document strip: its back, and a bar of 2 (4) pixels below.
    TZRKBuffer bar(bf32bit, 40, 30);
    TZRKRasterCanvas cb(bar);
    strip->ActiveTabArea()->Draw(dpi, cb, {0, 0, 40, 30});
    EXPECT_TRUE(near(bar.Pixel(20, 10), 0xEEEFF2)) << std::hex << bar.Pixel(20, 10);
    // The bar covers the bottom 2k rows, 28..29 at k=1 and 26..29 at k=2, so row 29-2k is the last
    // row of the back.
    EXPECT_TRUE(near(bar.Pixel(20, 29 - 2 * k + 1), 0x007ACC));
    EXPECT_TRUE(near(bar.Pixel(20, 29 - 2 * k), 0xEEEFF2));
  }
}

}  // namespace
