/*
 * Gives bounds-checked access to a subtype's viewers: an out-of-range index gives null, and
 * GetViewer also gives null once the widget is destroyed.
 */
#include "plugins/console/ConsoleSubType.h"

QWidget* TZRKConsoleSubType::GetViewer(int index) const {
  const Viewer* v = GetViewerEntry(index);
  return v ? v->Form.data() : nullptr;
}

const TZRKConsoleSubType::Viewer* TZRKConsoleSubType::GetViewerEntry(int index) const {
  if (index < 0 || index >= ViewerCount()) return nullptr;
  return &FViewers[static_cast<size_t>(index)];
}
