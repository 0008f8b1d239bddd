/*
 * Moves layers between a state and clipboard bytes. LayersDocument writes the chosen layers
 * through the state's own stream writer. PasteLayers first parses the bytes as XML only to check
 * their size, the "Layers" root and the element count against both limits. Only then does it hand
 * the same bytes to the state to append.
 */
#include "styleeditor/core/LayerClipboard.h"

#include <algorithm>
#include <string>

#include "foundation/Stream.h"
#include "xml/XmlDocument.h"

namespace ostro::styleeditor {

std::vector<uint8_t> LayersDocument(const TZRKElemState& state, std::span<const int> ids) {
  ostro::MemoryStream stream;
  // An empty id list means every layer.
  if (ids.empty()) {
    state.LayersToStream(stream);
  } else {
    state.LayersToStream(stream, [&](const TZRKStateLayer& l) {
      return std::find(ids.begin(), ids.end(), l.Id()) != ids.end();
    });
  }
  return stream.TakeBytes();
}

int PasteLayers(TZRKElemState& state, std::span<const uint8_t> bytes) {
  // The size is checked before any parsing, so oversized data is never loaded.
  if (bytes.size() > kMaxClipboardBytes)
    throw EClipboardData("The clipboard holds too much data to be layers (" +
                         std::to_string(bytes.size()) + " bytes).");
  IZRKXmlDocumentPtr doc = CreateXmlDocument();
  try {
    ostro::ViewStream view(bytes.data(), bytes.size());
    doc->LoadFromStream(view);
  } catch (const std::exception& e) {
    throw EClipboardData(std::string("The clipboard does not hold a layers document: ") +
                         e.what());
  }
  IZRKXmlElementPtr root = doc->DocumentElement();
  if (!root || root->NodeName() != u"Layers")
    throw EClipboardData("The clipboard does not hold a layers document.");
  int count = 0;
  const IZRKXmlNodeListPtr children = root->ChildNodes();
  // Only element children count as layers; text and whitespace nodes are ignored.
  for (int i = 0; i < children->Count(); ++i)
    if (children->Item(i)->NodeType() == xntElement) ++count;
  // Both limits apply. For example, 1000 existing layers plus 30 pasted gives 1030, which is over
  // 1024 and refused.
  if (count > kMaxPastedLayers || state.LayerCount() + count > kMaxStateLayers)
    throw EClipboardData("The clipboard holds too many layers (" + std::to_string(count) + ").");
  // A fresh view from the first byte, since the check read the first one.
  ostro::ViewStream view(bytes.data(), bytes.size());
  const int before = state.LayerCount();
  state.AddLayers(view);
  return state.LayerCount() - before;
}

}  // namespace ostro::styleeditor
