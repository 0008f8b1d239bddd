// The dock layout document as plain records, between the XML text and the
// live sites: the reader fills them from a document, the sites build and apply
// them. Which attributes a record carries is decided when it is built; the
// writer writes exactly those, in the document's fixed order. Qt-free.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "docksite/core/DockZone.h"

struct TZRKZoneRecord {
  TZRKZoneKind Kind = TZRKZoneKind::zkPanel;
  bool AutoHide = false;
  std::u16string Id;  // panel zones; empty for none
  bool Visible = false;
  std::optional<int> HiddenWidth, HiddenHeight;
  std::optional<int> FloatWidth, FloatHeight;
  std::optional<int> ActiveTab;  // tabs zones with a selected page
  std::optional<int> Size;       // zones in a horizontal or vertical parent
  std::optional<double> Share;   // with Size, when not auto-hidden
  bool IsSpace = false;
  std::vector<TZRKZoneRecord> Children;
};

struct TZRKSiteRecord {
  bool Floating = false;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::u16string Id;
  // The root zone; absent when the site element has no "zone" child.
  std::optional<TZRKZoneRecord> Root;
};

// How deep zones may nest in a document that is read; deeper nesting fails the
// site (no real arrangement comes near it).
inline constexpr int kMaxZoneDepth = 64;
