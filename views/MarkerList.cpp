/*
 * Keeps a view's markers in precedence order and applies them to log-tree lines. Every change to
 * the list increments FShape. SetVerdicts stores the answers worked out ahead together with FShape
 * and TZRKFilter::EditCount(), and MarkItem uses those answers only while both still match;
 * otherwise it tries each marker's chain in order. Assign rebuilds the list from clones and
 * SetAsXml rebuilds it from XML.
 */
#include "views/MarkerList.h"

#include <exception>
#include <stdexcept>

#include "views/ChainVerdicts.h"
#include "views/LogColoredMarker.h"
#include "views/LogTreeLine.h"

TZRKLogBaseMarker* TZRKMarkerList::GetMarker(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("Marker index out of range");
  return FItems[static_cast<size_t>(index)].get();
}

void TZRKMarkerList::SetMarker(int index, std::unique_ptr<TZRKLogBaseMarker> value) {
  if (index < 0 || index >= Count()) throw std::out_of_range("Marker index out of range");
  if (!value) throw std::invalid_argument("No marker");
  FItems[static_cast<size_t>(index)] = std::move(value);
  // Replacing a marker counts as a change of shape, because the stored answers refer to markers by
  // position.
  ++FShape;
}

TZRKLogBaseMarker* TZRKMarkerList::Add(std::unique_ptr<TZRKLogBaseMarker> marker) {
  if (!marker) throw std::invalid_argument("No marker");
  FItems.push_back(std::move(marker));
  ++FShape;
  return FItems.back().get();
}

void TZRKMarkerList::Insert(int index, std::unique_ptr<TZRKLogBaseMarker> marker) {
  // Unlike the other index checks, index == Count() is allowed and appends.
  if (index < 0 || index > Count()) throw std::out_of_range("Marker index out of range");
  if (!marker) throw std::invalid_argument("No marker");
  FItems.insert(FItems.begin() + index, std::move(marker));
  ++FShape;
}

void TZRKMarkerList::Delete(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("Marker index out of range");
  FItems.erase(FItems.begin() + index);
  ++FShape;
}

std::unique_ptr<TZRKLogBaseMarker> TZRKMarkerList::Extract(const TZRKLogBaseMarker* marker) {
  const int index = IndexOf(marker);
  if (index < 0) return nullptr;
  // Moved out before the erase, so the marker is handed back instead of freed.
  std::unique_ptr<TZRKLogBaseMarker> taken = std::move(FItems[static_cast<size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  ++FShape;
  return taken;
}

int TZRKMarkerList::IndexOf(const TZRKLogBaseMarker* marker) const {
  // Compares addresses; -1 when the marker is not in the list.
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == marker) return static_cast<int>(i);
  return -1;
}

void TZRKMarkerList::Assign(const TZRKMarkerList& source) {
  if (&source == this) return;
  std::vector<std::unique_ptr<TZRKLogBaseMarker>> copies;
  copies.reserve(source.FItems.size());
  // All clones are made before FItems is replaced, so a Clone that throws leaves the list as it
  // was.
  for (const auto& marker : source.FItems) copies.push_back(marker->Clone());
  FItems = std::move(copies);
  ++FShape;
}

void TZRKMarkerList::SetVerdicts(std::shared_ptr<const TZRKChainVerdicts> verdicts, int plan) {
  FVerdicts = std::move(verdicts);
  FVerdictPlan = plan;
  FVerdictEdits = TZRKFilter::EditCount();
  FVerdictShape = FShape;
}

TZRKLogBaseMarker* TZRKMarkerList::MarkItem(IZRKLogTreeLine& item, IZRKAnnouncer* announcer) {
  const TZRKLogMessage& message = item.Message();
  // Both counters must match. For example, answers set at FShape 5 are ignored after an Add has
  // raised it to 6, and the chains are tried instead.
  if (FVerdicts && FVerdictShape == FShape && FVerdictEdits == TZRKFilter::EditCount()) {
    const int taker = FVerdicts->MarkerTaking(message, FVerdictPlan);
    // kNoMarker means no marker takes this message, so null is returned without trying any chain.
    if (taker == TZRKChainVerdicts::kNoMarker) return nullptr;
    // Any other answer outside 0..Count()-1 falls through to trying the chains.
    if (taker >= 0 && taker < Count()) {
      TZRKLogBaseMarker* marker = FItems[static_cast<size_t>(taker)].get();
      marker->ApplyToItem(item, announcer);
      return marker;
    }
  }
  // The first marker whose chain passes the message takes the line.
  for (const auto& marker : FItems) {
    if (marker->FilterController().IsObjectAvailable(message)) {
      marker->ApplyToItem(item, announcer);
      return marker.get();
    }
  }
  return nullptr;
}

IZRKXmlElementPtr TZRKMarkerList::GetAsXml() {
  IZRKXmlElementPtr element = CreateXmlElement(u"markers");
  for (const auto& marker : FItems)
    if (IZRKXmlElementPtr child = marker->GetAsXml()) element->AppendChild(child);
  return element;
}

void TZRKMarkerList::SetAsXml(const IZRKXmlNodePtr& node) {
  // The list is emptied and its shape changed even when node is null.
  FItems.clear();
  ++FShape;
  if (!node) return;
  // A marker whose chain cannot be read is kept with what was read, and the
  // markers after it are still read; the first failure is reported at the end.
  std::exception_ptr failure;
  IZRKXmlNodeListPtr children = node->ChildNodes();
  for (int i = 0; i < children->Count(); ++i) {
    IZRKXmlNodePtr child = children->Item(i);
    if (child->NodeType() != xntElement) continue;
    std::unique_ptr<TZRKLogBaseMarker> marker;
    // The kind is chosen only by whether the color attribute is present.
    if (child->AttrExists(u"color"))
      marker = std::make_unique<TZRKLogColoredMarker>();
    else
      marker = std::make_unique<TZRKLogBaseMarker>();
    try {
      marker->SetAsXml(child);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    // Added even when reading failed, so the markers keep their count and order.
    FItems.push_back(std::move(marker));
    ++FShape;
  }
  // Only the first failure is raised; later ones are dropped.
  if (failure) std::rethrow_exception(failure);
}
