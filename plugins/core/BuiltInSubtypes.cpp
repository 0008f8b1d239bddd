/*
 * Keeps a constant table of subtypes for each built-in viewer and gathers the tables in kViewers,
 * whose positions follow TZRKBuiltInViewer. BuiltInViewerSubtypes turns an enumerator into an
 * index into that array. BuiltInSubtypeImageIndex scans all the tables in the same order and stops
 * at the first entry for the subtype. Nothing changes after static initialisation.
 */
#include "plugins/core/BuiltInSubtypes.h"

#include <array>

#include "logmsg/Subtypes.h"
#include "resources/icons/Icons.h"

using namespace ostro::icons;

namespace {

const TZRKBuiltInSubtype kBitmap[] = {{SubtypeGraphic, u"Bitmap", siBitmap}};
const TZRKBuiltInSubtype kDataSet[] = {{SubtypeDataSetStructure, u"DataSet structure", siDataSet}};
const TZRKBuiltInSubtype kHex[] = {{SubtypeBinary, u"Binary", siBinary}};
const TZRKBuiltInSubtype kImageList[] = {{SubtypeImageList, u"ImageList", siImageList}};
const TZRKBuiltInSubtype kNumber[] = {{SubtypeNumber, u"Number", siNumber}};
const TZRKBuiltInSubtype kObject[] = {{SubtypeObject, u"Object", siObject},
                                      {SubtypeInformation, u"Information", siInformation}};
const TZRKBuiltInSubtype kSyntax[] = {{SubtypeSourceCode, u"Source code", siSourceCode},
                                      {SubtypeComponent, u"Component as text", siObject}};
const TZRKBuiltInSubtype kTable[] = {{SubtypeTableData, u"Table data", siTable}};
// Entries with -1 have no picture, and BuiltInSubtypeImageIndex answers -1 for them just as it
// does for an unknown subtype.
const TZRKBuiltInSubtype kText[] = {{SubtypeString, u"String", siString},
                                    {SubtypeBoolean, u"Boolean", -1},
                                    {SubtypeWarning, u"Warning", siWarning},
                                    {SubtypeCurrency, u"Currency", siCurrency},
                                    {SubtypeWindowMessage, u"Windows message", siWindowMessage},
                                    {SubtypePoint, u"Point(X,Y)", -1},
                                    {SubtypeRect, u"Rect", -1},
                                    {SubtypePointer, u"Pointer", -1},
                                    {SubtypeEnumeration, u"Enumeration", -1},
                                    {SubtypeSet, u"Set", -1},
                                    {SubtypeDateTime, u"Datetime", siDateTime},
                                    {SubtypeException, u"Exception", siException}};
const TZRKBuiltInSubtype kList[] = {{SubtypeStringList, u"List", siNumber}};

// Each table's position here must equal its enumerator's value. For example,
// TZRKBuiltInViewer::Text is 8 and picks kText, so reordering either list breaks the mapping.
const std::array<std::span<const TZRKBuiltInSubtype>, 10> kViewers = {
    kBitmap, kDataSet, kHex, kImageList, kNumber, kObject, kSyntax, kTable, kText, kList};

}  // namespace

std::span<const TZRKBuiltInSubtype> BuiltInViewerSubtypes(TZRKBuiltInViewer viewer) {
  const auto i = static_cast<size_t>(viewer);
  // A value outside 0..9 yields an empty span, including a negative one that wraps to a huge
  // size_t.
  return i < kViewers.size() ? kViewers[i] : std::span<const TZRKBuiltInSubtype>{};
}

int32_t BuiltInSubtypeImageIndex(const ostro::Guid& subtype) {
  // Twenty-odd entries: a scan is as fast as any table.
  for (const auto& viewer : kViewers)
    for (const TZRKBuiltInSubtype& s : viewer)
      if (s.SubType == subtype) return s.ImageIndex;
  return -1;
}
