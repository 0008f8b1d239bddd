// The editor's two dock sites: its own (structure, properties, details,
// designer, preview, debug log) and the preview site with its fixed panels.
// The editor's own site is painted with the built-in style "VS2012", the
// preview with the edited style.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class QObject;
class TZRKDockManager;
class TZRKDockSite;
class TZRKDockStyle;
class TZRKStyleDockPainter;

namespace ostro::styleeditor {

struct TEditorSites {
  TZRKDockManager* Manager = nullptr;
  TZRKDockSite* Site = nullptr;
  TZRKDockManager* PreviewManager = nullptr;
  TZRKDockSite* PreviewSite = nullptr;
  // Paints the preview manager's sites with the edited style; every change
  // of the style lays them out and repaints them.
  std::shared_ptr<TZRKStyleDockPainter> PreviewPainter;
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
  // The edited style.
  TZRKDockStyle* PreviewStyle = nullptr;
};

TEditorSites BuildEditorSites(QWidget* form, const TSiteContent& content);
// Lays the preview site out again and repaints it.
void RefreshSite(TZRKDockSite* site);
QWidget* SiteWidget(TZRKDockSite* site);
// Before the window goes: the preview manager stops using the painter.
void ReleasePreviewPainter(TEditorSites& sites);

}  // namespace ostro::styleeditor
