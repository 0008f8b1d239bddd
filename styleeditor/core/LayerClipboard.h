// Clipboard documents of layers and states, as bytes. What another program
// put on the clipboard is checked before it reaches the style: its size, that
// it is a "Layers" document, and how many layers it holds; a document that
// fails is refused with a message and changes nothing.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "dockstyles/core/ElemState.h"

namespace ostro::styleeditor {

inline constexpr const char* kLayersMime = "application/x-zrktavrin-styleeditor-layers";
inline constexpr const char* kElemStateMime = "application/x-zrktavrin-styleeditor-elemstate";
// The names the formats are known by on systems with named clipboard formats.
inline constexpr const char* kLayersFormatName = "ZRKTavrin.StyleEditor.Layers";
inline constexpr const char* kElemStateFormatName = "ZRKTavrin.StyleEditor.ElemState";

inline constexpr size_t kMaxClipboardBytes = 4 * 1024 * 1024;
inline constexpr int kMaxPastedLayers = 256;
// A state never grows past this many layers by pasting.
inline constexpr int kMaxStateLayers = 1024;

class EClipboardData : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The transfer document of the layers whose ids are given (all for none), in
// drawing order.
std::vector<uint8_t> LayersDocument(const TZRKElemState& state, std::span<const int> ids = {});
// Appends the document's layers to the state, all or nothing. Throws
// EClipboardData for a document that is too large, not a layers document or
// holds too many layers, and passes the style model's own errors on.
// Returns how many layers were added.
int PasteLayers(TZRKElemState& state, std::span<const uint8_t> bytes);

}  // namespace ostro::styleeditor
