// The pictures of the console's image lists as PNG files (16 x 16 pixels),
// compiled into the program. Qt-free: the console makes QIcons of them, the
// HTML exporter writes image n of the subtype list as "n.png".
//
// Indices are fixed: a picture of a given index keeps its meaning. The
// subtype list is the list of message lines, the navigator and the
// processes panel; its table is kSubtypeImageNames below and README.md.
#pragma once

#include <cstdint>
#include <span>

namespace ostro::icons {

enum class TZRKImageList { Subtypes, Views, Bookmarks };

// Images in the list (indices 0 to count - 1).
int ImageCount(TZRKImageList list);
// The PNG bytes of image index, or an empty span when the list has none.
std::span<const uint8_t> ImagePng(TZRKImageList list, int index);
inline std::span<const uint8_t> SubtypeImagePng(int index) {
  return ImagePng(TZRKImageList::Subtypes, index);
}
// What the image stands for ("Enter method"), or null.
const char* ImageName(TZRKImageList list, int index);

// Indices of the subtype image list that code refers to by meaning.
enum TZRKSubtypeImage : int {
  siEnterMethod = 0,
  siLeaveMethod = 1,
  siError = 2,
  siWarning = 3,
  siFatal = 4,
  siString = 5,
  siSeparator = 6,
  siFlow = 7,
  siTimeMark = 8,
  siInformation = 9,
  siComment = 10,
  siCurrency = 11,
  siException = 12,
  siCounter = 13,
  siCounterInc = 14,
  siCounterDec = 15,
  siHtml = 16,
  siBoolean = 17,
  siBitmap = 18,
  siIcon = 19,
  siObject = 20,
  siSourceCode = 21,
  siBinary = 22,
  siReserved = 23,
  siWindowMessage = 24,
  siTable = 25,
  siPoint = 26,
  siRect = 27,
  siPointer = 28,
  siNumber = 29,  // also the string list
  siEnumeration = 30,
  siSet = 31,
  siWatch = 32,
  siDataSet = 33,
  siThread = 34,
  siFilter = 35,
  siSearch = 36,
  siBookmark = 37,
  siTextNavigation = 38,
  siClear = 39,
  siImageList = 40,
  siEmptyFilter = 41,
  siDateTime = 42,
  siSession = 43,
  siUser = 44,
  siComputer = 45,
  siApplication = 46,
  siSql = 47,
  siCallStack = 48,
  siSave = 49,
  siOpen = 50,
  siAutoView = 51,
  siView = 52,
  siProcess = 53,
  siCategory = 54,
  siNote = 55,
  siCount = 56,
};

// The views list: 0 category, 1 persistent view, 2 other view.
enum TZRKViewImage : int { viCategory = 0, viPersistentView = 1, viView = 2, viCount = 3 };

// The bookmark list: image n is bookmark n (0 to 9).
inline constexpr int kBookmarkImageCount = 10;

}  // namespace ostro::icons
