// One entry of the console's subtype registry: a subtype's caption, its
// image in the subtype image list and the viewer forms that show it (viewer 0
// first). The forms belong to their plug-ins.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "foundation/Guid.h"
#include "plugins/core/PluginInterfaces.h"
#include "plugins/core/ZRKRef.h"

class TZRKConsoleSubType {
 public:
  // A viewer: the plug-in form and its widget.
  struct Viewer {
    TZRKRef<IZRKPluginForm> PluginForm;
    QPointer<QWidget> Form;
  };

  // The GUID set, an empty name, ImageIndex -1, no viewers.
  explicit TZRKConsoleSubType(const ostro::Guid& subType) : FSubType(subType) {}

  const ostro::Guid& SubType() const { return FSubType; }
  const std::u16string& Name() const { return FName; }
  int32_t ImageIndex() const { return FImageIndex; }
  int ViewerCount() const { return static_cast<int>(FViewers.size()); }
  // The form of viewer index, or null.
  QWidget* GetViewer(int index) const;
  const Viewer* GetViewerEntry(int index) const;

 private:
  friend class TZRKConsolePluginManager;
  std::u16string FName;
  ostro::Guid FSubType;
  int32_t FImageIndex = -1;
  std::vector<Viewer> FViewers;
};
