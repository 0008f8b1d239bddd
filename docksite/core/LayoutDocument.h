// Writing and reading the "site" elements of a dock layout document. Qt-free.
//
// A "site" holds its first "zone" child as the root zone; zones nest. Writing
// emits exactly the attributes a record carries, in the document's order
// (kind, autohide, id, visible, hiddenwidth, hiddenheight, floatwidth,
// floatheight, activetab, size, dsize, isspace). Reading is the reverse, with
// kind names compared without regard to case.
#pragma once

#include <string>

#include "docksite/core/LayoutRecord.h"
#include "xml/XmlDocument.h"

// A record nested deeper than the reader accepts (kMaxZoneDepth levels) is
// written flattened: each subtree below the last level that may hold
// containers becomes one tab group of its panels.
void WriteSiteElement(IZRKXmlNode& root, const TZRKSiteRecord& site);

// Reads a "site" element into site. Returns an empty string when the whole
// element was read; otherwise the failure text ("Invalid zone kind: %s." or the
// nesting limit), with site holding the zones read before the failing one.
// Undocked sizes are read only when persistFloat is set.
std::string ReadSiteElement(const IZRKXmlNode& element, bool persistFloat, TZRKSiteRecord& site);
