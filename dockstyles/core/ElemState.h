// An element state: an ordered list of layers, drawn first to last, that
// paints one visual state of an element (a normal tab, a hot close button).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "dockstyles/core/StateLayer.h"
#include "dockstyles/core/ValueObject.h"

class TZRKStyleElem;
class TZRKDockStyle;
namespace ostro {
class Stream;
}

class TZRKElemState : public TZRKValueObject {
 public:
  explicit TZRKElemState(TZRKStyleElem& elem);
  ~TZRKElemState() override;
  TZRKElemState(const TZRKElemState&) = delete;
  TZRKElemState& operator=(const TZRKElemState&) = delete;

  TZRKStyleElem& Elem() const { return FElem; }
  TZRKDockStyle& Style() const;
  int Id() const { return FId; }

  int LayerCount() const { return static_cast<int>(FLayers.size()); }
  // Throws EZRKDockStyles("List index out of bounds (%d)") outside the list.
  TZRKStateLayer* Layers(int index) const;
  TZRKStateLayer* First() const { return FLayers.empty() ? nullptr : FLayers.front().get(); }
  TZRKStateLayer* Last() const { return FLayers.empty() ? nullptr : FLayers.back().get(); }

  // A new layer of that class at the end.
  TZRKStateLayer* Add(const TZRKLayerClass& cls);
  template <class L>
  L* Add() {
    return static_cast<L*>(Add(L::Class));
  }
  void Clear();
  // Takes the layer at from out and inserts it so that it has index to in
  // the shortened list (at the end when to is past it).
  void MoveLayer(int from, int to);
  // Frees the layer at index.
  void Delete(int index);
  TZRKStateLayer* LayerById(int id) const;

  // Rendering.
  // How opaque the state is at a DPI (layers outside it do not count).
  TZRKRegionOpacity Opacity(int dpi);
  // Renders into r; small states through the registry's bitmap cache.
  void Draw(int dpi, TZRKCanvas& canvas, const TZRKStyleRect& r);
  // Renders one layer alone, whatever its DPI set.
  void DrawLayer(int dpi, TZRKCanvas& canvas, TZRKStateLayer* layer, const TZRKStyleRect& r);
  // The part of r a translucent state covers, as rectangles (rows of pixels
  // that are not fully transparent); none for other states or an empty r.
  std::vector<TZRKStyleRect> MakeRegion(int dpi, const TZRKStyleRect& r);

  // Transfer documents of layers (the clipboard form): root "Layers", one
  // "Layer" child each.
  using TZRKLayerFilter = std::function<bool(const TZRKStateLayer&)>;
  void LayersToStream(ostro::Stream& stream, const TZRKLayerFilter& filter = {}) const;
  void AddLayers(ostro::Stream& stream);

  // Value form: a child element holding the layers.
  bool WriteValue(IZRKXmlNode& parent, std::u16string_view name,
                  std::u16string& text) const override;
  bool ReadNode(const IZRKXmlNodePtr& node) override;
  // Reads one layer from a node with a "LayerType" attribute and appends it.
  TZRKStateLayer* ReadLayer(const IZRKXmlNodePtr& node);
  // Writes a layer's "LayerType" and properties onto a node.
  static void WriteLayer(const TZRKStateLayer& layer, IZRKXmlNode& node);

  // Layers updated, then drawn in order into r.
  void DrawLayers(int dpi, TZRKCanvas& canvas, TZRKStateLayer* only, const TZRKStyleRect& r,
                  TZRKPaintMode firstMode);

 private:
  void UpdateLayers();

  TZRKStyleElem& FElem;
  int FId;
  std::vector<std::unique_ptr<TZRKStateLayer>> FLayers;
};
