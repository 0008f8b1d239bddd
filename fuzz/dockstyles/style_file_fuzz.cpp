// A style file pair from arbitrary bytes: the first four bytes give the length
// of the XML part (little-endian), the rest after it is the bitmap. Loading
// must end in a style or a clean error; a loaded style must read every
// element, render each state's layers at two DPIs into small and huge
// rectangles without reading outside its bitmap, and save again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>

#include "dockstyles/core/DockElems.h"
#include "dockstyles/core/DockStyles.h"

namespace {

class TMemorySource final : public TZRKStyleSource {
 public:
  TMemorySource(const uint8_t* xml, size_t xmlSize, const uint8_t* bmp, size_t bmpSize)
      : FXml(xml), FXmlSize(xmlSize), FBmp(bmp), FBmpSize(bmpSize) {}
  void Load(const TStreamProc& proc) override {
    ostro::ViewStream xml(FXml, FXmlSize);
    proc(StyleStreamXml, xml);
    ostro::ViewStream bmp(FBmp, FBmpSize);
    proc(StyleStreamBitmap, bmp);
  }
  void Save(const TStreamProc& proc) override {
    ostro::MemoryStream xml, bmp;
    proc(StyleStreamXml, xml);
    proc(StyleStreamBitmap, bmp);
  }

 private:
  const uint8_t* FXml;
  size_t FXmlSize;
  const uint8_t* FBmp;
  size_t FBmpSize;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t xmlSize;
  std::memcpy(&xmlSize, data, 4);
  data += 4;
  size -= 4;
  if (xmlSize > size) xmlSize = static_cast<uint32_t>(size);
  TMemorySource source(data, xmlSize, data + xmlSize, size - xmlSize);

  static TZRKDockStyles& styles = DockStyles();
  TZRKDockStyle* style = styles.Add(u"Fuzz");
  try {
    style->Load(source);
    TZRKBuffer target(bf32bit, 64, 48);
    TZRKRasterCanvas canvas(target);
    for (const TZRKElemClass* cls : styles.DefinedElems()) {
      TZRKStyleElem* elem = style->GetElem(*cls);
      int budget = 4;  // states per element, so that one input stays quick
      for (TZRKElemState* state : elem->States()) {
        if (state->LayerCount() == 0) continue;
        if (budget-- == 0) break;
        for (int dpi : {int(dv100), int(dv175)}) {
          state->Draw(dpi, canvas, {3, 2, 60, 40});
          state->Draw(dpi, canvas, {-1000000, -5, 2000000000, 7});
          state->MakeRegion(dpi, {0, 0, 17, 9});
        }
      }
    }
    style->Save(source);
  } catch (const std::exception&) {
  }
  styles.Delete(style);
  styles.Cache().Clear();
  return 0;
}
