/*
 * Maps the three image lists to embedded PNG resources and to display names. ImageCount gives each
 * list's size, and that size bounds both ImagePng and ImageName; an index outside it yields an
 * empty span or null. PNG data is looked up by a resource path built from the list's folder and
 * the index padded to at least two digits. A resource that is not found also yields an empty span.
 */
#include "resources/icons/Icons.h"

#include <string>

#include "platform/Resources.h"

namespace ostro::icons {
namespace {

// Sized by siCount: more names than that would not compile, and fewer would leave null entries
// that ImageName returns.
const char* const kSubtypeNames[siCount] = {"Enter method",
                                            "Leave method",
                                            "Error",
                                            "Warning",
                                            "Fatal error",
                                            "String",
                                            "Separator",
                                            "Flow",
                                            "Time mark",
                                            "Information",
                                            "Comment",
                                            "Currency",
                                            "Exception",
                                            "Counter",
                                            "Counter increment",
                                            "Counter decrement",
                                            "HTML",
                                            "Boolean",
                                            "Bitmap",
                                            "Icon",
                                            "Object",
                                            "Source code",
                                            "Binary",
                                            "Reserved",
                                            "Windows message",
                                            "Table data",
                                            "Point",
                                            "Rect",
                                            "Pointer",
                                            "Number",
                                            "Enumeration",
                                            "Set",
                                            "Watch",
                                            "DataSet structure",
                                            "Thread",
                                            "Filter",
                                            "Search",
                                            "Bookmark",
                                            "Text navigation",
                                            "Clear",
                                            "ImageList",
                                            "Empty filter",
                                            "Datetime",
                                            "Session",
                                            "User",
                                            "Computer",
                                            "Application",
                                            "SQL",
                                            "Call stack",
                                            "Save",
                                            "Open",
                                            "Auto view",
                                            "View",
                                            "Process",
                                            "Category",
                                            "Note"};
const char* const kViewNames[viCount] = {"Category", "Persistent view", "View"};
const char* const kBookmarkNames[kBookmarkImageCount] = {
    "Bookmark 0", "Bookmark 1", "Bookmark 2", "Bookmark 3", "Bookmark 4",
    "Bookmark 5", "Bookmark 6", "Bookmark 7", "Bookmark 8", "Bookmark 9"};

// The return after the switch covers a value outside the three named lists, giving an empty folder
// name.
const char* Folder(TZRKImageList list) {
  switch (list) {
    case TZRKImageList::Subtypes:
      return "subtypes";
    case TZRKImageList::Views:
      return "views";
    case TZRKImageList::Bookmarks:
      return "bookmarks";
  }
  return "";
}

}  // namespace

int ImageCount(TZRKImageList list) {
  switch (list) {
    case TZRKImageList::Subtypes:
      return siCount;
    case TZRKImageList::Views:
      return viCount;
    case TZRKImageList::Bookmarks:
      return kBookmarkImageCount;
  }
  return 0;
}

// Example: Subtypes index 7 gives "ICONS/subtypes/07", and index 12 gives "ICONS/subtypes/12".
// Only indexes below 10 are padded.
std::span<const uint8_t> ImagePng(TZRKImageList list, int index) {
  if (index < 0 || index >= ImageCount(list)) return {};
  std::string name =
      std::string("ICONS/") + Folder(list) + "/" + (index < 10 ? "0" : "") + std::to_string(index);
  auto found = platform::FindResource(name);
  return found ? *found : std::span<const uint8_t>();
}

// The same bound as ImagePng keeps the index inside whichever name array the switch picks.
const char* ImageName(TZRKImageList list, int index) {
  if (index < 0 || index >= ImageCount(list)) return nullptr;
  switch (list) {
    case TZRKImageList::Subtypes:
      return kSubtypeNames[index];
    case TZRKImageList::Views:
      return kViewNames[index];
    case TZRKImageList::Bookmarks:
      return kBookmarkNames[index];
  }
  return nullptr;
}

}  // namespace ostro::icons
