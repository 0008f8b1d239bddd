// The editor's two dock sites: its own (structure, properties, details,
// designer, preview, debug log) and the preview site with its fixed panels.
// Kept apart from the style model's headers, whose enumerations share names
// with the docking framework's.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class QObject;
class TZRKDockManager;
class TZRKDockSite;

namespace ostro::styleeditor {

struct TEditorSites {
  TZRKDockManager* Manager = nullptr;
  TZRKDockSite* Site = nullptr;
  TZRKDockManager* PreviewManager = nullptr;
  TZRKDockSite* PreviewSite = nullptr;
};

struct TSiteContent {
  QWidget* Structure;
  QWidget* Properties;
  QWidget* Details;
  QWidget* Designer;
  QWidget* Log;
  // A panel drag starts (with whether it is a preview panel) and ends.
  std::function<void(bool preview)> DragStarted;
  std::function<void()> DragEnded;
  std::function<bool()> DraggingPreview;
  // Pixels per inch of the preview site.
  std::function<int()> PreviewPixelsPerInch;
};

TEditorSites BuildEditorSites(QWidget* form, const TSiteContent& content);
// Lays the preview site out again and repaints it.
void RefreshSite(TZRKDockSite* site);
QWidget* SiteWidget(TZRKDockSite* site);

}  // namespace ostro::styleeditor
