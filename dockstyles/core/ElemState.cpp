/*
 * Owns an element state's ordered layers and renders them in order: the first layer drawn gets the
 * given mode and later ones blend. Draw works out the state's opacity at the DPI, paints large
 * targets directly, and otherwise renders into a buffer from the registry's bitmap cache,
 * requested with the state's id, DPI and size, reusing it when the cache reports it usable.
 * MakeRegion uses the same buffer to turn non-transparent pixels into row rectangles. Layers are
 * read and written as XML, either as a property value or as a "Layers" transfer document, and a
 * failed read takes back the layer it was adding.
 */
#include "dockstyles/core/ElemState.h"

#include "dockstyles/core/DockStyle.h"
#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/DockStyles.h"
#include "dockstyles/core/StyleElem.h"
#include "dockstyles/core/XmlProps.h"
#include "foundation/Utf.h"

using namespace ostro::dockstyles;

namespace {

// States larger than this many pixels are painted straight to the target.
constexpr int64_t kMaxCachedPixels = 5000;
// The same name is written as the type attribute and excluded from ReadProps, so the type is not
// read back as a property.
constexpr char16_t kLayerType[] = u"LayerType";

}  // namespace

// The id comes from the registry counter shared with layers and is what this state passes to the
// bitmap cache.
TZRKElemState::TZRKElemState(TZRKStyleElem& elem)
    : FElem(elem), FId(elem.Style().Styles().NextId()) {}

TZRKElemState::~TZRKElemState() = default;

TZRKDockStyle& TZRKElemState::Style() const {
  return FElem.Style();
}

TZRKStateLayer* TZRKElemState::Layers(int index) const {
  if (index < 0 || index >= LayerCount()) throw EZRKDockStyles(ListIndexText(index));
  return FLayers[index].get();
}

TZRKStateLayer* TZRKElemState::Add(const TZRKLayerClass& cls) {
  FLayers.push_back(cls.Create(*this));
  return FLayers.back().get();
}

void TZRKElemState::Clear() {
  FLayers.clear();
}

// The upper bound of to is clamped, not checked. For example, with four layers, MoveLayer(0, 10)
// removes layer 0, leaving 3, clamps to 3, and so puts the layer last.
void TZRKElemState::MoveLayer(int from, int to) {
  if (from == to) return;
  if (from < 0 || from >= LayerCount()) throw EZRKDockStyles(ListIndexText(from));
  if (to < 0) throw EZRKDockStyles(ListIndexText(to));
  std::unique_ptr<TZRKStateLayer> layer = std::move(FLayers[from]);
  FLayers.erase(FLayers.begin() + from);
  const size_t at = std::min<size_t>(static_cast<size_t>(to), FLayers.size());
  FLayers.insert(FLayers.begin() + static_cast<ptrdiff_t>(at), std::move(layer));
}

void TZRKElemState::Delete(int index) {
  if (index < 0 || index >= LayerCount()) throw EZRKDockStyles(ListIndexText(index));
  FLayers.erase(FLayers.begin() + index);
}

TZRKStateLayer* TZRKElemState::LayerById(int id) const {
  for (const auto& l : FLayers) {
    if (l->Id() == id) return l.get();
  }
  return nullptr;
}

// Rendering

void TZRKElemState::UpdateLayers() {
  // Calls Opacity on each layer and drops the result; DrawLayers and DrawLayer call this before
  // painting.
  for (const auto& l : FLayers) l->Opacity();
}

// Empty layers and those whose DPI set excludes dpi are skipped, and no layers give roEmpty. For
// example, translucent, opaque, translucent yields translucent, then opaque, and stays opaque.
TZRKRegionOpacity TZRKElemState::Opacity(int dpi) {
  // A later opaque layer makes the state opaque; translucent ones add
  // translucency to an empty state only.
  TZRKRegionOpacity op = roEmpty;
  for (const auto& l : FLayers) {
    const TZRKRegionOpacity lo = l->Opacity();
    if (!DpiIn(l->Dpi(), dpi) || lo == roEmpty) continue;
    if (lo == roOpaque || op == roOpaque)
      op = roOpaque;
    else
      op = roTranslucent;
  }
  return op;
}

// Only the first layer actually painted gets firstMode; skipped layers do not use it up, and every
// later layer blends.
void TZRKElemState::DrawLayers(int dpi, TZRKCanvas& canvas, TZRKStateLayer* only,
                               const TZRKStyleRect& r, TZRKPaintMode firstMode) {
  UpdateLayers();
  bool first = true;
  for (const auto& l : FLayers) {
    if (only && l.get() != only) continue;
    if (l->Opacity() == roEmpty || !DpiIn(l->Dpi(), dpi)) continue;
    l->Paint(canvas, l->Margins().AdjustRect(dpi, r), first ? firstMode : pmBlend);
    first = false;
  }
}

void TZRKElemState::Draw(int dpi, TZRKCanvas& canvas, const TZRKStyleRect& r) {
  const TZRKRegionOpacity op = Opacity(dpi);
  if (op == roEmpty || r.IsEmpty()) return;
  TBitmapCache& cache = Style().Styles().Cache();
  const TZRKPaintMode mode = op == roTranslucent ? pmBlend : pmCopy;
  // For example, a 100 by 60 target (6000 pixels) is painted straight, while 50 by 100 (5000)
  // still goes through the cache.
  if (r.Area() > kMaxCachedPixels) {
    ++cache.Stats().DirectDraws;
    DrawLayers(dpi, canvas, nullptr, r, mode);
    return;
  }
  const int32_t w = r.Width(), h = r.Height();
  bool usable = false;
  // Translucent states ask for a 32-bit buffer so the blit can blend; opaque ones use 24-bit.
  TZRKBuffer& buffer =
      cache.GetBuffer(FId, dpi, w, h, op == roTranslucent ? bf32bit : bf24bit, usable);
  const TZRKStyleRect local{0, 0, w, h};
  if (usable) {
    ++cache.Stats().Hits;
  } else {
    ++cache.Stats().Redraws;
    // On a miss the buffer is cleared and the layers are copied in at the origin; the final blit
    // then uses the state's mode.
    TZRKRasterCanvas bc(buffer);
    bc.Clear(local);
    DrawLayers(dpi, bc, nullptr, local, pmCopy);
  }
  canvas.DrawBuffer(r, buffer, local, mode);
}

// The layer's DPI set is not consulted here. A layer whose margins leave nothing is skipped, and
// an opaque layer is copied rather than blended.
void TZRKElemState::DrawLayer(int dpi, TZRKCanvas& canvas, TZRKStateLayer* layer,
                              const TZRKStyleRect& r) {
  if (!layer) return;
  UpdateLayers();
  const TZRKStyleRect lr = layer->Margins().AdjustRect(dpi, r);
  if (lr.IsEmpty()) return;
  layer->Paint(canvas, lr, layer->Opacity() == roOpaque ? pmCopy : pmBlend);
}

std::vector<TZRKStyleRect> TZRKElemState::MakeRegion(int dpi, const TZRKStyleRect& r) {
  std::vector<TZRKStyleRect> rects;
  // Only translucent states give a region; opaque and empty states return none.
  if (r.IsEmpty() || Opacity(dpi) != roTranslucent) return rects;
  const int32_t w = r.Width(), h = r.Height();
  bool usable = false;
  TZRKBuffer& buffer = Style().Styles().Cache().GetBuffer(FId, dpi, w, h, bf32bit, usable);
  const TZRKStyleRect local{0, 0, w, h};
  if (!usable) {
    TZRKRasterCanvas bc(buffer);
    bc.Clear(local);
    DrawLayers(dpi, bc, nullptr, local, pmCopy);
  }
  rects.reserve(16);
  // Each row is scanned for runs of nonzero pixels, which are then moved by r's top-left. For
  // example, a row of 0, 5, 5, 0, 7 gives [1,y,3,y+1] and [4,y,5,y+1].
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* row = buffer.ScanLine(y);
    for (int32_t x = 0; x < w;) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      const int32_t start = x;
      while (x < w && row[x] != 0) ++x;
      rects.push_back(TZRKStyleRect{start, y, x, y + 1}.Offset(r.Left, r.Top));
    }
  }
  return rects;
}

// Persistence

void TZRKElemState::WriteLayer(const TZRKStateLayer& layer, IZRKXmlNode& node) {
  node.SetAttr(kLayerType, layer.LayerClass().LayerTypeText());
  TXmlUtils::WriteProps(layer, node);
}

// A single layer is written straight onto the named element; otherwise each layer goes under its
// own "Layer" child, and no layers leave an empty element.
bool TZRKElemState::WriteValue(IZRKXmlNode& parent, std::u16string_view name,
                               std::u16string&) const {
  IZRKXmlElementPtr node = parent.AppendElement(name);
  if (FLayers.size() == 1) {
    WriteLayer(*FLayers.front(), *node);
  } else {
    for (const auto& l : FLayers) WriteLayer(*l, *node->AppendElement(u"Layer"));
  }
  return true;
}

// The layer is appended before its properties are read; if reading fails it is popped again, so
// the list is unchanged.
TZRKStateLayer* TZRKElemState::ReadLayer(const IZRKXmlNodePtr& node) {
  const TZRKLayerClass& cls = GetLayerClass(node->GetAttr(kLayerType));
  TZRKStateLayer* layer = Add(cls);
  try {
    TXmlUtils::ReadProps(*layer, node, [](std::u16string_view name) { return name == kLayerType; });
  } catch (...) {
    FLayers.pop_back();
    throw;
  }
  return layer;
}

// Clear runs first, so the old layers are gone even if reading fails, and layers read before a
// failure remain. A node carrying LayerType is one layer; otherwise each element child is one and
// other children are ignored.
bool TZRKElemState::ReadNode(const IZRKXmlNodePtr& node) {
  Clear();
  if (node->AttrExists(kLayerType)) {
    ReadLayer(node);
    return true;
  }
  const IZRKXmlNodeListPtr children = node->ChildNodes();
  for (int i = 0; i < children->Count(); ++i) {
    const IZRKXmlNodePtr child = children->Item(i);
    if (child->NodeType() == xntElement) ReadLayer(child);
  }
  return true;
}

// With a filter set, only the layers it accepts are written; an empty filter takes them all.
void TZRKElemState::LayersToStream(ostro::Stream& stream, const TZRKLayerFilter& filter) const {
  IZRKXmlDocumentPtr doc = CreateXmlDocument(u"Layers");
  IZRKXmlElementPtr root = doc->DocumentElement();
  for (const auto& l : FLayers) {
    if (!filter || filter(*l)) WriteLayer(*l, *root->AppendElement(u"Layer"));
  }
  doc->SaveToStream(stream);
}

void TZRKElemState::AddLayers(ostro::Stream& stream) {
  IZRKXmlDocumentPtr doc = CreateXmlDocument();
  doc->LoadFromStream(stream);
  IZRKXmlElementPtr root = doc->DocumentElement();
  // A document with no root element adds nothing.
  if (!root) return;
  // All or nothing: a layer that fails takes back the ones read before it.
  const size_t before = FLayers.size();
  try {
    const IZRKXmlNodeListPtr children = root->ChildNodes();
    for (int i = 0; i < children->Count(); ++i) {
      const IZRKXmlNodePtr child = children->Item(i);
      if (child->NodeType() == xntElement) ReadLayer(child);
    }
  } catch (...) {
    FLayers.resize(before);
    throw;
  }
}
