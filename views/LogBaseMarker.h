// A marker: a filter chain plus what happens to a log-tree line whose message
// the chain passes. The base marker can only announce the message; coloured
// markers (TZRKLogColoredMarker) also colour or hide the line.
#pragma once

#include <memory>
#include <string>

#include "views/FilterController.h"
#include "views/XmlSerializable.h"

class IZRKAnnouncer;
class IZRKLogTreeLine;

class TZRKLogBaseMarker : public IZRKXMLSerializable {
 public:
  // An empty chain, not announced, no name.
  TZRKLogBaseMarker();
  ~TZRKLogBaseMarker() override;
  TZRKLogBaseMarker(const TZRKLogBaseMarker&) = delete;
  TZRKLogBaseMarker& operator=(const TZRKLogBaseMarker&) = delete;

  // A new marker of the same class with the same state.
  virtual std::unique_ptr<TZRKLogBaseMarker> Clone() const;
  // Copies IsAnnounced, Name and the chain (and, between coloured markers,
  // Color).
  virtual void Assign(const TZRKLogBaseMarker& source);

  TZRKFilterController& FilterController() { return *FFilterController; }
  const TZRKFilterController& FilterController() const { return *FFilterController; }
  // The marker's chain becomes a copy of value.
  void SetFilterController(const TZRKFilterController& value);
  bool IsAnnounced() const { return FIsAnnounced; }
  void SetIsAnnounced(bool value) { FIsAnnounced = value; }
  const std::u16string& Name() const { return FName; }
  void SetName(std::u16string value) { FName = std::move(value); }

  // Acts on a line whose message this marker's chain passed: announces the
  // message's title with its subtype's image when IsAnnounced is on and an
  // announcer is given.
  virtual void ApplyToItem(IZRKLogTreeLine& item, IZRKAnnouncer* announcer);

  // <marker name announced> with a "filters" child.
  IZRKXmlElementPtr GetAsXml() override;
  void SetAsXml(const IZRKXmlNodePtr& node) override;

 private:
  std::unique_ptr<TZRKFilterController> FFilterController;
  bool FIsAnnounced = false;
  std::u16string FName;
};
