// The editor's options, kept with QSettings under the organisation "Halvard"
// and the application "Fernhold 2018/Tavrin/StyleEditor", value names
// "EditorExe", "EditorParams", "UseColorIdents" and "ReverseRGB". Reading
// never creates anything; a missing value keeps its default.
#pragma once

#include <QString>

#include "dockstyles/core/ColorValue.h"

class QWidget;
class QSettings;

namespace ostro::styleeditor {

class TOptions {
 public:
  QString EditorExe;
  QString EditorParams = QStringLiteral("$(FILE)");
  bool UseColorIdents = true;
  bool ReverseRGB = true;

  // The format colour texts are shown and pasted in (never the files').
  TZRKColorFormat ColorFormat() const { return {UseColorIdents, ReverseRGB}; }
  void Load();
  void Save() const;
  void Load(QSettings& s);
  void Save(QSettings& s) const;
  // "Options"; Ok takes the values and saves them at once.
  bool ShowDialog(QWidget* parent);
};

}  // namespace ostro::styleeditor
