/*
 * Extends the base marker with a colour: it clones and assigns the colour along with the base
 * state, uses it on each matching line, and writes it as a "color" attribute next to the base's
 * XML.
 */
#include "views/LogColoredMarker.h"

#include "views/LogTreeLine.h"

std::unique_ptr<TZRKLogBaseMarker> TZRKLogColoredMarker::Clone() const {
  // Builds a coloured marker, so the virtual Assign also copies the colour.
  auto copy = std::make_unique<TZRKLogColoredMarker>();
  copy->Assign(*this);
  return copy;
}

void TZRKLogColoredMarker::Assign(const TZRKLogBaseMarker& source) {
  TZRKLogBaseMarker::Assign(source);
  // A plain base marker as source leaves this marker's colour unchanged.
  if (auto* colored = dynamic_cast<const TZRKLogColoredMarker*>(&source)) FColor = colored->FColor;
}

void TZRKLogColoredMarker::ApplyToItem(IZRKLogTreeLine& item, IZRKAnnouncer* announcer) {
  TZRKLogBaseMarker::ApplyToItem(item, announcer);
  if (FColor == clNone) {
    item.SetLineHidden(true);
  } else {
    // The line is shown again explicitly, which undoes any earlier hiding of the line.
    item.SetLineHidden(false);
    item.SetOwnBackground(FColor);
  }
}

IZRKXmlElementPtr TZRKLogColoredMarker::GetAsXml() {
  IZRKXmlElementPtr element = TZRKLogBaseMarker::GetAsXml();
  // Storing the value as signed keeps all 32 bits. For example 0xFF000005 is written as -16777211
  // and read back as 0xFF000005.
  element->SetIntAttr(u"color", static_cast<int32_t>(FColor));
  return element;
}

void TZRKLogColoredMarker::SetAsXml(const IZRKXmlNodePtr& node) {
  TZRKLogBaseMarker::SetAsXml(node);
  // A missing attribute gives colour 0.
  if (node) FColor = static_cast<uint32_t>(node->GetIntAttr(u"color", 0));
}
