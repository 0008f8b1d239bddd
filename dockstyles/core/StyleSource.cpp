#include "dockstyles/core/StyleSource.h"

#include "dockstyles/core/DockStyleErrors.h"
#include "foundation/SafeFileWrite.h"
#include "platform/Resources.h"

namespace ostro::dockstyles {

std::string ChangeFileExt(const std::string& fileName, const std::string& ext) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return fileName + ext;
  return fileName.substr(0, dot) + ext;
}

}  // namespace ostro::dockstyles

using namespace ostro::dockstyles;

void TZRKFileSource::Load(const TStreamProc& proc) {
  {
    ostro::FileStream xml(ChangeFileExt(FFileName, ".xml"), ostro::FileMode::Read);
    proc(StyleStreamXml, xml);
  }
  ostro::FileStream bmp(ChangeFileExt(FFileName, ".bmp"), ostro::FileMode::Read);
  proc(StyleStreamBitmap, bmp);
}

void TZRKFileSource::Save(const TStreamProc& proc) {
  // Both contents are made before either file is touched.
  ostro::MemoryStream xml, bmp;
  proc(StyleStreamXml, xml);
  proc(StyleStreamBitmap, bmp);
  // The bitmap's save runs while the XML's temporary is complete but not yet
  // in place: the XML file gets its name only after the bitmap file has its
  // own, and a failure before then leaves both old files.
  ostro::SafeFileWrite(ChangeFileExt(FFileName, ".xml"), [&](ostro::Stream& xmlOut) {
    xmlOut.WriteBuffer(xml.Data(), xml.Length());
    xmlOut.Seek(0, ostro::SeekOrigin::Current);  // writes out what is buffered
    ostro::SafeFileWrite(ChangeFileExt(FFileName, ".bmp"), [&](ostro::Stream& bmpOut) {
      bmpOut.WriteBuffer(bmp.Data(), bmp.Length());
    });
  });
}

void TZRKResourceSource::Load(const TStreamProc& proc) {
  for (int kind : {StyleStreamXml, StyleStreamBitmap}) {
    const std::string name = FResName + (kind == StyleStreamXml ? "_XML" : "_BMP");
    auto bytes = ostro::platform::FindResource(name);
    if (!bytes) throw EZRKDockStyles("Resource " + name + " not found");
    ostro::ViewStream stream(bytes->data(), bytes->size());
    proc(kind, stream);
  }
}

void TZRKResourceSource::Save(const TStreamProc&) {
  throw EZRKDockStyles(ReadOnlyResourceText);
}
