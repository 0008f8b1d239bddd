// A view: a named, filtered presentation of the message stream, shown by the
// console as one log tree. It owns its filter chain (which messages it shows)
// and its marker list (how matching lines look); the switches are carried out
// by the log tree and only stored here.
#pragma once

#include <memory>
#include <string>

#include "views/FilterController.h"
#include "views/MarkerList.h"
#include "views/XmlSerializable.h"

// A line of the console's log tree; a view only holds the address of one.
class TZRKLogTreeItem;

class TZRKLogView : public IZRKXMLSerializable {
 public:
  // An empty chain, no markers, AutoScroll, VisibleSeparator,
  // VisibleCallStackReset and PersistView on, AutoExpand and FlatView off.
  explicit TZRKLogView(std::u16string name = {}, bool isRoot = false);
  ~TZRKLogView() override;
  TZRKLogView(const TZRKLogView&) = delete;
  TZRKLogView& operator=(const TZRKLogView&) = delete;

  // Copies the switches, Name, the chain and the markers; Root, PersistView
  // and CurrentMethod stay as they are.
  void Assign(const TZRKLogView& source);

  bool AutoExpand() const { return FAutoExpand; }
  void SetAutoExpand(bool value) { FAutoExpand = value; }
  TZRKFilterController& FilterController() { return *FFilterController; }
  const TZRKFilterController& FilterController() const { return *FFilterController; }
  // The view's chain becomes a copy of value.
  void SetFilterController(const TZRKFilterController& value);
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value) { FAutoScroll = value; }
  bool VisibleSeparator() const { return FVisibleSeparator; }
  void SetVisibleSeparator(bool value) { FVisibleSeparator = value; }
  bool VisibleCallStackReset() const { return FVisibleCallStackReset; }
  void SetVisibleCallStackReset(bool value) { FVisibleCallStackReset = value; }
  bool FlatView() const { return FFlatView; }
  void SetFlatView(bool value) { FFlatView = value; }
  const std::u16string& Name() const { return FName; }
  void SetName(std::u16string value) { FName = std::move(value); }
  TZRKMarkerList& Markers() { return *FMarkers; }
  const TZRKMarkerList& Markers() const { return *FMarkers; }
  // The view's markers become copies of value's.
  void SetMarkers(const TZRKMarkerList& value);
  // Written to the views file; false for views made by auto-view rules.
  bool PersistView() const { return FPersistView; }
  void SetPersistView(bool value) { FPersistView = value; }

  // The root view shows every message.
  bool Root() const { return FRoot; }
  void SetRoot(bool value) { FRoot = value; }
  // The method-entry line under which the log tree adds its next line; kept
  // by the log tree, never stored, not owned.
  TZRKLogTreeItem* CurrentMethod() const { return FCurrentMethod; }
  void SetCurrentMethod(TZRKLogTreeItem* line) { FCurrentMethod = line; }

  // <view name root autoscroll autoexpand flatview visibleseparator
  // visiblecallstackreset> with a "filters" child holding the chain's text
  // form and a "markers" child; null when PersistView is off.
  IZRKXmlElementPtr GetAsXml() override;
  // Reads such an element: an absent switch reads false, an absent "filters"
  // an empty chain, an absent "markers" no markers; PersistView and
  // CurrentMethod are not touched. A chain that cannot be read raises, but
  // only after everything else has been read.
  void SetAsXml(const IZRKXmlNodePtr& node) override;

 private:
  bool FAutoExpand = false;
  std::unique_ptr<TZRKFilterController> FFilterController;
  bool FAutoScroll = true;
  bool FVisibleSeparator = true;
  bool FVisibleCallStackReset = true;
  bool FFlatView = false;
  std::u16string FName;
  std::unique_ptr<TZRKMarkerList> FMarkers;
  bool FPersistView = true;
  bool FRoot = false;
  TZRKLogTreeItem* FCurrentMethod = nullptr;
};
