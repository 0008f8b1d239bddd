/*
 * Keeps one docking style: its XML document, its bitmap, the elements read from them and a byte of
 * dss flags for load progress and pending changes. Load fills the document and bitmap through a
 * source callback and re-binds the bound element sets. GetElem reads each element from its node
 * the first time it is asked for, and Save writes them all back. Changed resets what an edit
 * touched and tells the bound sets; a lazy style loads itself when GetElem or Save first needs it.
 */
#include "dockstyles/core/DockStyle.h"

#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/DockStyles.h"
#include "dockstyles/core/ElemSet.h"
#include "dockstyles/core/StyleSource.h"
#include "foundation/Utf.h"

using namespace ostro::dockstyles;
using ostro::U16;

namespace {

// The most a bitmap stream may hold: the largest bitmap we take, 32 bits a
// pixel, with room for any header and palette.
constexpr size_t kMaxBitmapStream = static_cast<size_t>(BitmapMaxPixels) * 4 + 64 * 1024;

// The bitmap from a stream; bytes already in memory are decoded where they are.
TZRKStyleBitmap ReadBitmapStream(ostro::Stream& stream) {
  // Stream types that already hold their bytes are decoded from the current position without being
  // copied.
  if (auto* view = dynamic_cast<ostro::ViewStream*>(&stream)) {
    const int64_t at = view->Position();
    return ReadBmp({view->Data() + at, static_cast<size_t>(view->Size() - at)});
  }
  if (auto* memory = dynamic_cast<ostro::MemoryStream*>(&stream)) {
    const int64_t at = memory->Position();
    return ReadBmp({memory->Data() + at, memory->Length() - static_cast<size_t>(at)});
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[64 * 1024];
  for (;;) {
    const size_t n = stream.Read(chunk, sizeof chunk);
    if (n == 0) break;
    // Reading stops with an error as soon as the running total would pass kMaxBitmapStream, before
    // the oversized chunk is appended.
    if (bytes.size() + n > kMaxBitmapStream) throw EZRKDockStyles("Invalid bitmap: too large");
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return ReadBmp(bytes);
}

}  // namespace

TZRKDockStyle::TZRKDockStyle(TZRKDockStyles& styles, std::u16string name)
    : FStyles(styles), FName(std::move(name)), FDocument(CreateXmlDocument(u"Style", u"1.0")) {}

TZRKDockStyle* TZRKDockStyle::Create(TZRKDockStyles& styles, std::u16string name) {
  std::unique_ptr<TZRKDockStyle> style(new TZRKDockStyle(styles, std::move(name)));
  TZRKDockStyle* raw = style.get();
  styles.Adopt(std::move(style));
  return raw;
}

TZRKDockStyle* TZRKDockStyle::CreateLazy(TZRKDockStyles& styles, std::u16string name,
                                         TZRKStyleSource* source, bool ownSource) {
  TZRKDockStyle* style = Create(styles, std::move(name));
  style->FLazySource = source;
  style->FOwnLazy = ownSource;
  return style;
}

TZRKDockStyle::~TZRKDockStyle() {
  // The sets are unbound from a copy with FSets already empty, so nothing a set does to the list
  // while unbinding can disturb the loop.
  const std::vector<TZRKElemSet*> sets = FSets;
  FSets.clear();
  for (TZRKElemSet* set : sets) set->Unbind();
  FreeLazySource();
}

void TZRKDockStyle::FreeLazySource() {
  if (FOwnLazy) delete FLazySource;
  FLazySource = nullptr;
  FOwnLazy = false;
}

void TZRKDockStyle::EnsureLoaded() {
  if (!FLazySource) return;
  TZRKStyleSource* source = FLazySource;
  const bool own = FOwnLazy;
  FLazySource = nullptr;  // a failed load is not tried again on every use
  FOwnLazy = false;
  // Deletes an owned source whether Load returns or throws; a source that is not owned is left to
  // its caller.
  std::unique_ptr<TZRKStyleSource> owned(own ? source : nullptr);
  Load(*source);
}

void TZRKDockStyle::Load(TZRKStyleSource& source) {
  FState = static_cast<TZRKDockStyleState>((FState | dssLoading) & ~dssValid);
  // Elements of the old document are dropped, so GetElem reads each one again from the new
  // document.
  FElems.clear();
  try {
    source.Load([this](int kind, ostro::Stream& stream) {
      if (kind == StyleStreamXml) {
        FDocument->LoadFromStream(stream);
      } else {
        FBitmap = ReadBitmapStream(stream);
      }
    });
    // The master buffer is only marked stale here, and GetMaster rebuilds it on first use. A
    // freshly loaded bitmap is not an edit, so any pending bitmap change is cleared.
    FMasterStale = true;
    FState &= ~dssBitmapChanged;
    RebindSets();
    FState = static_cast<TZRKDockStyleState>((FState & ~dssLoading) | dssValid | dssReloaded);
  } catch (...) {
    FState &= ~dssLoading;
    FElems.clear();
    RebindSets();
    throw;
  }
}

void TZRKDockStyle::LoadFromFile(const std::string& fileName) {
  TZRKFileSource source(fileName);
  Load(source);
}

void TZRKDockStyle::LoadFromResource(const std::string& resName) {
  TZRKResourceSource source(resName);
  Load(source);
}

void TZRKDockStyle::Save(TZRKStyleSource& source) {
  // A lazy style is loaded first, so its own document and bitmap are what gets saved.
  EnsureLoaded();
  IZRKXmlElementPtr root = FDocument->DocumentElement();
  if (!root) {
    FDocument = CreateXmlDocument(u"Style", u"1.0");
    root = FDocument->DocumentElement();
  }
  std::vector<IZRKXmlNodePtr> appended;
  try {
    // GetElem reads any element not yet asked for and removes its node, so each defined element is
    // written exactly once, from its current properties.
    for (const TZRKElemClass* cls : FStyles.DefinedElems()) {
      TZRKStyleElem* elem = GetElem(*cls);
      IZRKXmlElementPtr node = root->AppendElement(cls->NameText());
      appended.push_back(node);
      elem->WriteProps(*node);
    }
    source.Save([&](int kind, ostro::Stream& stream) {
      if (kind == StyleStreamXml) {
        FDocument->SaveToStream(stream);
      } else {
        const std::vector<uint8_t> bytes = WriteBmp(FBitmap);
        stream.WriteBuffer(bytes.data(), bytes.size());
      }
    });
  } catch (...) {
    // The written nodes are removed on both paths, so the document goes back to holding only nodes
    // that no element has read.
    for (const auto& node : appended) root->RemoveChild(node);
    throw;
  }
  for (const auto& node : appended) root->RemoveChild(node);
}

void TZRKDockStyle::SaveToFile(const std::string& fileName) {
  TZRKFileSource source(fileName);
  Save(source);
}

TZRKStyleElem* TZRKDockStyle::GetElem(const TZRKElemClass& cls) {
  EnsureLoaded();
  // Matches by the address of the class descriptor, so a derived class counts as a different
  // element.
  for (const auto& e : FElems) {
    if (&e->ElemClass() == &cls) return e.get();
  }
  std::unique_ptr<TZRKStyleElem> elem = cls.Create(*this);
  if (IZRKXmlElementPtr root = FDocument->DocumentElement()) {
    if (IZRKXmlElementPtr node = root->SelectSingleNode(cls.NameText())) {
      elem->ReadProps(node);
      // The node is removed once it is read, so the document keeps only unread elements and Save
      // does not write this one twice.
      root->RemoveChild(node);
    }
  }
  FElems.push_back(std::move(elem));
  return FElems.back().get();
}

void TZRKDockStyle::SetBitmap(const TZRKStyleBitmap& bitmap) {
  FBitmap = bitmap;
  FState |= dssBitmapChanged;
}

const TZRKBuffer& TZRKDockStyle::GetMaster() {
  // Built on first use after a load, so that loading alone does not pay for
  // it (a style may be loaded to be edited or saved only).
  if (FMasterStale) RebuildMaster();
  return FMaster;
}

void TZRKDockStyle::RebuildMaster() {
  FMasterStale = false;
  FMaster.Resize(FBitmap.Width, FBitmap.Height);
  for (int32_t y = 0; y < FBitmap.Height; ++y) {
    const uint32_t* in = FBitmap.Row(y);
    uint32_t* out = FMaster.ScanLine(y);
    // Without alpha the alpha byte is forced opaque: 0x00336699 becomes 0xFF336699.
    for (int32_t x = 0; x < FBitmap.Width; ++x)
      out[x] = FBitmap.HasAlpha ? Premultiply(in[x]) : (in[x] | 0xFF000000u);
  }
}

void TZRKDockStyle::RebindSets() {
  const std::vector<TZRKElemSet*> sets = FSets;
  for (TZRKElemSet* set : sets) set->Rebind();
}

void TZRKDockStyle::Changed(const TZRKStyleChange& change) {
  // Every region layer draws from the bitmap: a new one touches them all.
  const TZRKStyleChange whole;
  const TZRKStyleChange& told = (FState & dssBitmapChanged) ? whole : change;
  TBitmapCache& cache = FStyles.Cache();
  for (const auto& elem : FElems) {
    for (TZRKElemState* state : elem->States()) {
      if (!told.Touches(*state)) continue;
      for (int i = 0; i < state->LayerCount(); ++i) state->Layers(i)->Reset();
      // Per-state cache entries are dropped only for a partial change; a whole change clears the
      // entire cache below.
      if (!told.IsWhole()) cache.Drop(state->Id());
    }
  }
  if (FState & dssBitmapChanged) RebuildMaster();
  // Styles share the registry's cache; its items are per state, so a whole
  // change of one style could drop only its own, but a palette or theme
  // change reaches every style anyway.
  if (told.IsWhole()) cache.Clear();
  TZRKElemSetChanges changes = escProps;
  if (FState & dssBitmapChanged) changes |= escBitmap;
  if (FState & dssReloaded) changes |= escReloaded;
  // The previous change is saved and restored on both paths, so a Changed called from inside a
  // set's handler leaves ChangeInProgress as the outer call expects.
  const TZRKStyleChange* outer = FChange;
  FChange = &told;
  try {
    const std::vector<TZRKElemSet*> sets = FSets;
    for (TZRKElemSet* set : sets) set->Changed(changes);
  } catch (...) {
    FChange = outer;
    FState &= ~(dssReloaded | dssBitmapChanged);
    throw;
  }
  FChange = outer;
  FState &= ~(dssReloaded | dssBitmapChanged);
}
