/*
 * Holds a marker's chain, name and announce flag, copies them between markers, writes them to and
 * reads them from a "marker" XML element, and announces matching messages. The marker owns its
 * chain from construction onward, so Assign and SetFilterController copy into the existing chain
 * and never replace it.
 */
#include "views/LogBaseMarker.h"

#include "logmsg/LogMessage.h"
#include "views/Announcer.h"
#include "views/LogTreeLine.h"
#include "views/internal/ChainXml.h"

TZRKLogBaseMarker::TZRKLogBaseMarker()
    : FFilterController(std::make_unique<TZRKFilterController>()) {}

TZRKLogBaseMarker::~TZRKLogBaseMarker() = default;

std::unique_ptr<TZRKLogBaseMarker> TZRKLogBaseMarker::Clone() const {
  // Builds a base marker. Subclasses override Clone so that Assign copies their own fields too.
  auto copy = std::make_unique<TZRKLogBaseMarker>();
  copy->Assign(*this);
  return copy;
}

void TZRKLogBaseMarker::Assign(const TZRKLogBaseMarker& source) {
  // Self-assignment is skipped, so the chain is never copied onto itself.
  if (&source == this) return;
  FIsAnnounced = source.FIsAnnounced;
  FName = source.FName;
  FFilterController->Assign(*source.FFilterController);
}

void TZRKLogBaseMarker::SetFilterController(const TZRKFilterController& value) {
  if (&value != FFilterController.get()) FFilterController->Assign(value);
}

void TZRKLogBaseMarker::ApplyToItem(IZRKLogTreeLine& item, IZRKAnnouncer* announcer) {
  if (!FIsAnnounced || !announcer) return;
  const TZRKLogMessage& message = item.Message();
  // The image is looked up by the subtype's GUID. Every negative result is passed on as -1.
  const int image = announcer->SubtypeImage(message.MessageSubType().AsGUID());
  announcer->Announce(message.Title(), image >= 0 ? image : -1);
}

IZRKXmlElementPtr TZRKLogBaseMarker::GetAsXml() {
  IZRKXmlElementPtr element = CreateXmlElement(u"marker");
  element->SetAttr(u"name", FName);
  element->SetBoolAttr(u"announced", FIsAnnounced);
  zrk_views::WriteChain(*element, *FFilterController);
  return element;
}

void TZRKLogBaseMarker::SetAsXml(const IZRKXmlNodePtr& node) {
  if (!node) return;
  // A missing "announced" attribute turns announcing off.
  FIsAnnounced = node->GetBoolAttr(u"announced", false);
  FName = node->GetAttr(u"name");
  // The chain is read from the same element that WriteChain filled in GetAsXml.
  zrk_views::ReadChain(*node, *FFilterController);
}
