// The "filters" child that views and markers store their chain in.
#pragma once

#include <string_view>

#include "views/FilterController.h"
#include "xml/XmlDocument.h"

namespace zrk_views {

// Whether text can go into a CDATA section of a views file: it must not
// close the section early ("]]>") and every character must exist in the
// file's 8-bit code page (windows-1251), since a CDATA section cannot hold a
// character reference.
bool FitsCData(std::u16string_view text);

// Appends <filters> holding the chain's text form: a CDATA section, or an
// escaped text node when the text does not fit one, so that nothing of the
// chain is lost.
void WriteChain(IZRKXmlNode& owner, const TZRKFilterController& chain);
// The chain reads the text of owner's first "filters" child; without one it
// is emptied.
void ReadChain(const IZRKXmlNode& owner, TZRKFilterController& chain);

}  // namespace zrk_views
