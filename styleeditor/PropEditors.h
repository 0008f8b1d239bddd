// The inspector's rows for the selected elements: one per published
// property, with the editors of the style's value types (element states,
// colours, DPI metrics, DPI margins) and lists for Booleans and
// enumerations. With several elements selected a row shows a value only when
// all of them hold the same one, and an edit goes to all of them.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "controls/PropertyInspector.h"
#include "styleeditor/EditorContext.h"

namespace ostro::styleeditor {

class TDpiDialog;

// What the details panel asks of a row's editor.
class IEditorCallback {
 public:
  virtual ~IEditorCallback() = default;
  // The details view for the property, or none.
  virtual QWidget* CreateFrame(QWidget* parent) = 0;
  virtual bool HandlesClipboard() const { return false; }
  virtual bool ClipboardOp(TClipboardOp op) { return false; }
};

std::vector<std::unique_ptr<TKwPropertyItem>> BuildPropertyItems(
    const TEditorContext& ctx, const std::vector<TZRKStyleElem*>& elems, TDpiDialog* dpi);

// What an edit of a row touched: the row's state in every selected element
// for a state row, else every selected element; the whole style for a row
// that is not one of ours.
TZRKStyleChange EditedChange(const TKwPropertyItem* item);

}  // namespace ostro::styleeditor
