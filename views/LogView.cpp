/*
 * Implements copying a view and writing it to and reading it from XML. Assign and the two setters
 * copy into the chain and marker list the view already owns and never replace them, so references
 * returned by FilterController() and Markers() stay valid. GetAsXml writes the switches, then the
 * chain, then the markers. SetAsXml reads them back in the same order, and a chain that fails to
 * read does not stop the markers from being read.
 */
#include "views/LogView.h"

#include <exception>

#include "views/internal/ChainXml.h"

TZRKLogView::TZRKLogView(std::u16string name, bool isRoot)
    : FFilterController(std::make_unique<TZRKFilterController>()),
      FName(std::move(name)),
      FMarkers(std::make_unique<TZRKMarkerList>()),
      FRoot(isRoot) {}

TZRKLogView::~TZRKLogView() = default;

void TZRKLogView::Assign(const TZRKLogView& source) {
  if (&source == this) return;
  FAutoExpand = source.FAutoExpand;
  FAutoScroll = source.FAutoScroll;
  FVisibleSeparator = source.FVisibleSeparator;
  FVisibleCallStackReset = source.FVisibleCallStackReset;
  FFlatView = source.FFlatView;
  FName = source.FName;
  FFilterController->Assign(*source.FFilterController);
  FMarkers->Assign(*source.FMarkers);
}

void TZRKLogView::SetFilterController(const TZRKFilterController& value) {
  // FilterController() hands out the view's own chain, so passing it back in must not make the
  // chain assign onto itself.
  if (&value != FFilterController.get()) FFilterController->Assign(value);
}

void TZRKLogView::SetMarkers(const TZRKMarkerList& value) {
  FMarkers->Assign(value);
}

IZRKXmlElementPtr TZRKLogView::GetAsXml() {
  // Null makes the caller leave the view out: TZRKMTree::GetAsXml skips a null element.
  if (!FPersistView) return nullptr;
  IZRKXmlElementPtr element = CreateXmlElement(u"view");
  element->SetAttr(u"name", FName);
  element->SetBoolAttr(u"root", FRoot);
  element->SetBoolAttr(u"autoscroll", FAutoScroll);
  element->SetBoolAttr(u"autoexpand", FAutoExpand);
  element->SetBoolAttr(u"flatview", FFlatView);
  element->SetBoolAttr(u"visibleseparator", FVisibleSeparator);
  element->SetBoolAttr(u"visiblecallstackreset", FVisibleCallStackReset);
  zrk_views::WriteChain(*element, *FFilterController);
  element->AppendChild(FMarkers->GetAsXml());
  return element;
}

void TZRKLogView::SetAsXml(const IZRKXmlNodePtr& node) {
  if (!node) return;
  FName = node->GetAttr(u"name");
  FAutoScroll = node->GetBoolAttr(u"autoscroll", false);
  FAutoExpand = node->GetBoolAttr(u"autoexpand", false);
  // Unlike Assign, reading from XML does set Root.
  FRoot = node->GetBoolAttr(u"root", false);
  FFlatView = node->GetBoolAttr(u"flatview", false);
  FVisibleSeparator = node->GetBoolAttr(u"visibleseparator", false);
  FVisibleCallStackReset = node->GetBoolAttr(u"visiblecallstackreset", false);
  // A chain that cannot be read (a malformed subtype GUID) must not cost the
  // markers: read everything, then report the first failure.
  std::exception_ptr failure;
  try {
    zrk_views::ReadChain(*node, *FFilterController);
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    FMarkers->SetAsXml(node->SelectSingleNode(u"markers"));
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  // When both parts failed, the chain's error is the one raised, because it was stored first.
  if (failure) std::rethrow_exception(failure);
}
