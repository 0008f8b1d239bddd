// What the editor's views share: the document, the designer, the clipboard
// router, the options and the window dialogs centre on.
#pragma once

#include <QPointer>
#include <QWidget>

#include "styleeditor/Designer.h"
#include "styleeditor/Options.h"
#include "styleeditor/core/ClipboardShare.h"
#include "styleeditor/core/StyleDocument.h"

namespace ostro::styleeditor {

struct TEditorContext {
  TStyleDocument* Doc = nullptr;
  TDesigner* Designer = nullptr;
  TClipboardShare* Clipboard = nullptr;
  TOptions* Options = nullptr;
  QWidget* Window = nullptr;
  // Shows a failure in the program's error box.
  void ShowError(const QString& message) const;
};

}  // namespace ostro::styleeditor
