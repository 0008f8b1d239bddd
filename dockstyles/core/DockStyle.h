// A docking style: an XML description and one bitmap, read into elements on
// demand. The style owns its elements (each from its first GetElem until the
// next load), its document, bitmap and the premultiplied master buffer, and
// knows the element sets bound to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dockstyles/core/Bitmap.h"
#include "dockstyles/core/Buffer.h"
#include "dockstyles/core/StyleChange.h"
#include "dockstyles/core/StyleElem.h"
#include "xml/XmlDocument.h"

class TZRKDockStyles;
class TZRKStyleSource;
class TZRKElemSet;

using TZRKDockStyleState = uint8_t;
inline constexpr TZRKDockStyleState dssLoading = 1, dssValid = 2, dssReloaded = 4,
                                    dssBitmapChanged = 8;

class TZRKDockStyle {
 public:
  // Registers the style in styles, which owns it from then on.
  static TZRKDockStyle* Create(TZRKDockStyles& styles, std::u16string name);
  // A style that loads from source when first asked for by name.
  static TZRKDockStyle* CreateLazy(TZRKDockStyles& styles, std::u16string name,
                                   TZRKStyleSource* source, bool ownSource);
  ~TZRKDockStyle();
  TZRKDockStyle(const TZRKDockStyle&) = delete;
  TZRKDockStyle& operator=(const TZRKDockStyle&) = delete;

  TZRKDockStyles& Styles() const { return FStyles; }
  const std::u16string& Name() const { return FName; }
  void SetName(std::u16string name) { FName = std::move(name); }
  TZRKDockStyleState State() const { return FState; }
  bool IsValid() const { return FState & dssValid; }
  bool IsLazy() const { return FLazySource != nullptr; }
  // Loads a lazy style now (and forgets its source); nothing for others.
  void EnsureLoaded();

  // Loading replaces the document, the bitmap and every element. A failure
  // leaves the style not valid, with its sets re-bound, and propagates.
  void Load(TZRKStyleSource& source);
  void LoadFromFile(const std::string& fileName);
  void LoadFromResource(const std::string& resName);
  // Writes every defined element (reading those never asked for first),
  // then the document and the bitmap.
  void Save(TZRKStyleSource& source);
  void SaveToFile(const std::string& fileName);

  // The element of exactly that class, read from the document on first use.
  TZRKStyleElem* GetElem(const TZRKElemClass& cls);
  template <class E>
  E* GetElem() {
    return static_cast<E*>(GetElem(E::Class));
  }

  // The straight-alpha bitmap with every image of the style.
  const TZRKStyleBitmap& Bitmap() const { return FBitmap; }
  // Copies the picture in; the master buffer is rebuilt by the next Changed.
  void SetBitmap(const TZRKStyleBitmap& bitmap);
  // The bitmap premultiplied (32 bits), or opaque for a bitmap without alpha.
  const TZRKBuffer& GetMaster();

  // The document; after loading it holds the element nodes not yet read.
  const IZRKXmlDocumentPtr& Document() const { return FDocument; }

  // After an edit: resets every layer, rebuilds the master buffer if the
  // bitmap changed, clears the bitmap cache and tells every bound set.
  void Changed() { Changed(TZRKStyleChange::Whole()); }
  // The same for an edit of some elements, states or layers: only the layers
  // of the states it touched are reset and only their cached pictures are
  // dropped. A changed bitmap still counts as a change of the whole style
  // (every region layer reads it). The sets are told as for any change; while
  // they are, ChangeInProgress gives what changed.
  void Changed(const TZRKStyleChange& change);
  // The change the bound sets are being told about; none outside that.
  const TZRKStyleChange* ChangeInProgress() const { return FChange; }

  const std::vector<TZRKElemSet*>& BoundSets() const { return FSets; }
  // Every element created so far.
  const std::vector<std::unique_ptr<TZRKStyleElem>>& Elems() const { return FElems; }

 private:
  friend class TZRKElemSet;
  TZRKDockStyle(TZRKDockStyles& styles, std::u16string name);
  void RebuildMaster();
  void RebindSets();
  void FreeLazySource();

  TZRKDockStyles& FStyles;
  std::u16string FName;
  TZRKDockStyleState FState = 0;
  TZRKStyleSource* FLazySource = nullptr;
  bool FOwnLazy = false;
  IZRKXmlDocumentPtr FDocument;
  TZRKStyleBitmap FBitmap;
  TZRKBuffer FMaster{bf32bit};
  bool FMasterStale = false;
  std::vector<std::unique_ptr<TZRKStyleElem>> FElems;
  std::vector<TZRKElemSet*> FSets;
  const TZRKStyleChange* FChange = nullptr;
};
