/*
 * Converts site records to and from "site" and "zone" elements. Writing recurses through
 * WriteZone, first flattening a record too deep for the reader into tab groups. Reading recurses
 * through ReadZone, which tracks depth and reports through a ReadResult how far a failure reaches,
 * so that only a zone with a bad kind is dropped while its ancestors keep what was read before it.
 */
#include "docksite/core/LayoutDocument.h"

#include <algorithm>

#include "foundation/Utf.h"

namespace {

void WriteZone(IZRKXmlNode& parent, const TZRKZoneRecord& z) {
  IZRKXmlElementPtr e = parent.AppendElement(u"zone");
  e->SetAttr(u"kind", ostro::U16(ZoneKindName(z.Kind)));
  if (z.AutoHide) e->SetBoolAttr(u"autohide", true);
  // Panel attributes are written only for zones with an id; visible is then always written, even
  // when false.
  if (!z.Id.empty()) {
    e->SetAttr(u"id", z.Id);
    e->SetBoolAttr(u"visible", z.Visible);
    if (z.HiddenWidth) e->SetIntAttr(u"hiddenwidth", *z.HiddenWidth);
    if (z.HiddenHeight) e->SetIntAttr(u"hiddenheight", *z.HiddenHeight);
    if (z.FloatWidth) e->SetIntAttr(u"floatwidth", *z.FloatWidth);
    if (z.FloatHeight) e->SetIntAttr(u"floatheight", *z.FloatHeight);
  }
  if (z.ActiveTab) e->SetIntAttr(u"activetab", *z.ActiveTab);
  // dsize is written only alongside size, so a share without a size is not written.
  if (z.Size) {
    e->SetIntAttr(u"size", *z.Size);
    if (z.Share) e->SetFloatAttr(u"dsize", *z.Share);
  }
  if (z.IsSpace) e->SetBoolAttr(u"isspace", true);
  for (const TZRKZoneRecord& c : z.Children) WriteZone(*e, c);
}

// Tells an absent attribute (no value) from a present one, which is read with def as GetIntAttr's
// default.
std::optional<int> IntIfPresent(const IZRKXmlNode& e, std::u16string_view name, int def) {
  if (!e.AttrExists(name)) return std::nullopt;
  return e.GetIntAttr(name, def);
}

// FailedHere: this zone's own kind was bad, so the caller drops it; FailedInside: the failure lies
// deeper, so this zone stays with the children read so far.
enum class ReadResult { Ok, FailedHere, FailedInside };

// Recursion is bounded by kMaxZoneDepth, checked before descending.
ReadResult ReadZone(const IZRKXmlNode& e, bool persistFloat, int depth, TZRKZoneRecord& z,
                    std::string& error) {
  const std::u16string kindText = e.GetAttr(u"kind");
  if (!ParseZoneKind(ostro::U8(kindText), z.Kind)) {
    error = "Invalid zone kind: " + ostro::U8(kindText) + ".";
    return ReadResult::FailedHere;
  }
  z.AutoHide = e.GetBoolAttr(u"autohide", false);
  z.Id = e.GetAttr(u"id");
  z.Visible = e.GetBoolAttr(u"visible", false);
  z.HiddenWidth = IntIfPresent(e, u"hiddenwidth", 0);
  z.HiddenHeight = IntIfPresent(e, u"hiddenheight", 0);
  // Unlike the hidden sizes, the float sizes are set, defaulting to 0, whenever persistFloat is
  // on, whether present or not.
  if (persistFloat) {
    z.FloatWidth = e.GetIntAttr(u"floatwidth", 0);
    z.FloatHeight = e.GetIntAttr(u"floatheight", 0);
  }
  z.ActiveTab = IntIfPresent(e, u"activetab", -1);
  z.Size = IntIfPresent(e, u"size", 0);
  if (e.AttrExists(u"dsize")) z.Share = e.GetFloatAttr(u"dsize", 0);
  z.IsSpace = e.GetBoolAttr(u"isspace", false);

  IZRKXmlNodeListPtr children = e.ChildNodes();
  for (int i = 0; i < children->Count(); ++i) {
    IZRKXmlNodePtr c = children->Item(i);
    if (c->NodeType() != xntElement || c->NodeName() != u"zone") continue;
    // The root is depth 0, so children are accepted down to depth 63, 64 levels in all; checking
    // before the recursive call bounds the stack.
    if (depth + 1 >= kMaxZoneDepth) {
      error = "Invalid layout XML: zones nested deeper than " + std::to_string(kMaxZoneDepth) +
              " levels";
      return ReadResult::FailedInside;
    }
    z.Children.emplace_back();
    const ReadResult r = ReadZone(*c, persistFloat, depth + 1, z.Children.back(), error);
    // A zone whose own kind is bad is dropped; everything read before it stays.
    if (r == ReadResult::FailedHere) z.Children.pop_back();
    if (r != ReadResult::Ok) return ReadResult::FailedInside;
  }
  return ReadResult::Ok;
}

int RecordDepth(const TZRKZoneRecord& z) {
  int deepest = 0;
  for (const TZRKZoneRecord& c : z.Children) deepest = std::max(deepest, RecordDepth(c));
  return deepest + 1;
}

// The panel zones of a subtree, in order, as pages: without the numbers of a
// place in a split and without auto-hide. Reports whether one was the space zone.
void CollectPages(TZRKZoneRecord& z, std::vector<TZRKZoneRecord>& pages, bool& space) {
  if (z.IsSpace) space = true;
  if (z.Kind == TZRKZoneKind::zkPanel) {
    TZRKZoneRecord page = std::move(z);
    page.Size.reset();
    page.Share.reset();
    page.AutoHide = false;
    page.IsSpace = false;
    page.Children.clear();
    pages.push_back(std::move(page));
    return;
  }
  for (TZRKZoneRecord& c : z.Children) CollectPages(c, pages, space);
}

// Below the last level that may hold containers, a subtree becomes one tab
// group of all its panels: every panel keeps its place in the site, the
// arrangement inside that subtree is what is given up.
void Flatten(TZRKZoneRecord& z, int level) {
  // Levels 0..61 recurse; a container at level 62 collapses its children when any of them has
  // children of its own, leaving its panels at level 63, the deepest the reader accepts.
  if (level < kMaxZoneDepth - 2) {
    for (TZRKZoneRecord& c : z.Children) Flatten(c, level + 1);
    return;
  }
  bool deep = false;
  for (const TZRKZoneRecord& c : z.Children) deep = deep || !c.Children.empty();
  if (!deep) return;
  std::vector<TZRKZoneRecord> pages;
  bool space = false;
  for (TZRKZoneRecord& c : z.Children) CollectPages(c, pages, space);
  z.Kind = TZRKZoneKind::zkTabs;
  z.ActiveTab.reset();
  // The first visible page is selected; with none visible the tab group has no active tab.
  for (size_t i = 0; i < pages.size() && !z.ActiveTab; ++i)
    if (pages[i].Visible) z.ActiveTab = static_cast<int>(i);
  z.IsSpace = z.IsSpace || space;
  z.Children = std::move(pages);
}

}  // namespace

void WriteSiteElement(IZRKXmlNode& root, const TZRKSiteRecord& site) {
  // Flattening works on a copy, so the caller's record is untouched; the copy then fits and takes
  // the normal path.
  if (site.Root && RecordDepth(*site.Root) > kMaxZoneDepth) {
    TZRKSiteRecord flat = site;
    Flatten(*flat.Root, 0);
    WriteSiteElement(root, flat);
    return;
  }
  IZRKXmlElementPtr e = root.AppendElement(u"site");
  // A floating site writes its bounds and no id; a docked site writes its id only when it has one.
  if (site.Floating) {
    e->SetBoolAttr(u"floating", true);
    e->SetIntAttr(u"left", site.Left);
    e->SetIntAttr(u"top", site.Top);
    e->SetIntAttr(u"width", site.Width);
    e->SetIntAttr(u"height", site.Height);
  } else if (!site.Id.empty()) {
    e->SetAttr(u"id", site.Id);
  }
  if (site.Root) WriteZone(*e, *site.Root);
}

std::string ReadSiteElement(const IZRKXmlNode& element, bool persistFloat, TZRKSiteRecord& site) {
  site.Floating = element.GetBoolAttr(u"floating", false);
  site.Left = element.GetIntAttr(u"left", 0);
  site.Top = element.GetIntAttr(u"top", 0);
  site.Width = element.GetIntAttr(u"width", 0);
  site.Height = element.GetIntAttr(u"height", 0);
  site.Id = element.GetAttr(u"id");
  IZRKXmlElementPtr zone = element.SelectSingleNode(u"zone");
  if (!zone) return {};
  TZRKZoneKind kind;
  const std::u16string kindText = zone->GetAttr(u"kind");
  // The root's kind is checked here, so a bad one leaves site.Root unset instead of holding an
  // empty record.
  if (!ParseZoneKind(ostro::U8(kindText), kind))
    return "Invalid zone kind: " + ostro::U8(kindText) + ".";
  site.Root.emplace();
  std::string error;
  // The ReadResult is not needed here: the error text alone tells the caller whether the whole
  // element was read.
  ReadZone(*zone, persistFloat, 0, *site.Root, error);
  return error;
}
