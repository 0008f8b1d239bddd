// dockstyles-gen OUTDIR: writes the six built-in styles as style file pairs
// (NAME.xml and NAME.bmp), authored by BuildStyle, then reads each pair back
// and reads every element, so a style that would not load fails the build.

#include <cstdio>
#include <exception>
#include <string>

#include "dockstyles/builtin/BuildStyle.h"
#include "dockstyles/core/DockElems.h"
#include "dockstyles/core/DockStyles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dockstyles-gen OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    for (const stylegen::TPalette& p : stylegen::Palettes) {
      const std::string file = dir + "/" + p.FileBase + ".xml";
      TZRKDockStyle* style = DockStyles().Add(u"Authoring");
      stylegen::BuildStyle(*style, p);
      style->SaveToFile(file);
      DockStyles().Delete(style);

      TZRKDockStyle* check = DockStyles().Add(u"Check");
      check->LoadFromFile(file);
      for (const TZRKElemClass* cls : DockStyles().DefinedElems()) check->GetElem(*cls);
      DockStyles().Delete(check);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dockstyles-gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
