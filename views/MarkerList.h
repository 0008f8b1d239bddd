// The ordered markers of a view, in order of precedence. The list owns its
// markers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "views/LogBaseMarker.h"
#include "views/XmlSerializable.h"

class IZRKAnnouncer;
class IZRKLogTreeLine;
class TZRKChainVerdicts;

class TZRKMarkerList : public IZRKXMLSerializable {
 public:
  TZRKMarkerList() = default;
  TZRKMarkerList(const TZRKMarkerList&) = delete;
  TZRKMarkerList& operator=(const TZRKMarkerList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Throws std::out_of_range outside 0..Count()-1.
  TZRKLogBaseMarker* GetMarker(int index) const;
  // Replaces (and frees) the marker at index.
  void SetMarker(int index, std::unique_ptr<TZRKLogBaseMarker> value);
  TZRKLogBaseMarker* Add(std::unique_ptr<TZRKLogBaseMarker> marker);
  void Insert(int index, std::unique_ptr<TZRKLogBaseMarker> marker);
  // Frees the marker at index.
  void Delete(int index);
  // Takes the marker out without freeing it; null when it is not in the list.
  std::unique_ptr<TZRKLogBaseMarker> Extract(const TZRKLogBaseMarker* marker);
  int IndexOf(const TZRKLogBaseMarker* marker) const;
  void Clear() {
    FItems.clear();
    ++FShape;
  }

  // Empties the list and adds a copy of each of source's markers, of the same
  // class, in order.
  void Assign(const TZRKMarkerList& source);

  // Tries the markers in order; the first whose chain passes the line's
  // message acts on the line and no further marker is tried. Returns that
  // marker, or null when none took the line (it keeps its default look). A
  // chain that raises (a regular expression that does not compile) raises out
  // of here, the line unmarked.
  TZRKLogBaseMarker* MarkItem(IZRKLogTreeLine& item, IZRKAnnouncer* announcer);

  // Which marker takes each message of a run, worked out ahead (view `plan`
  // of `verdicts`): MarkItem then tries no chain for a message it has the
  // answer for. The answers are trusted only while no condition or chain
  // anywhere changes (TZRKFilter::EditCount) and the list keeps its markers
  // in their order; whoever sets them makes sure they are this list's
  // answers. Null drops them.
  void SetVerdicts(std::shared_ptr<const TZRKChainVerdicts> verdicts, int plan);
  const TZRKChainVerdicts* Verdicts() const { return FVerdicts.get(); }

  // <markers> with one element per marker, in order.
  IZRKXmlElementPtr GetAsXml() override;
  // Empties the list, then reads every child element as a marker: coloured
  // when it has a "color" attribute, a base marker otherwise. A marker whose
  // chain cannot be read is kept with what was read and the error raised once
  // every marker is in.
  void SetAsXml(const IZRKXmlNodePtr& node) override;

 private:
  std::vector<std::unique_ptr<TZRKLogBaseMarker>> FItems;
  // Counts the changes of the list itself (markers added, removed, replaced
  // or moved).
  uint64_t FShape = 0;
  std::shared_ptr<const TZRKChainVerdicts> FVerdicts;
  int FVerdictPlan = 0;
  uint64_t FVerdictEdits = 0;  // TZRKFilter::EditCount() when they were set
  uint64_t FVerdictShape = 0;  // FShape when they were set
};
