// The built-in subtype images, until viewer plug-ins register subtypes with
// images of their own: one small glyph per kind of message, drawn in code so
// that it follows the palette's size and looks crisp at any scale.
//
// Index 0 and 1 are the method enter and leave images every log tree uses.
#pragma once

#include <QIcon>

#include "foundation/Guid.h"

namespace ostro::console {

inline constexpr int kImageEnterMethod = 0;
inline constexpr int kImageLeaveMethod = 1;

// The image index of a built-in subtype, or -1.
int BuiltInSubtypeImage(const ostro::Guid& subtype);
// Number of built-in images.
int BuiltInImageCount();
// The glyph for an index; a null icon outside the list.
QIcon BuiltInImage(int index);
// Glyphs of the side panels.
QIcon FolderGlyph();
QIcon ViewGlyph(bool persistent);
QIcon ProcessGlyph();
QIcon ThreadGlyph();

}  // namespace ostro::console
