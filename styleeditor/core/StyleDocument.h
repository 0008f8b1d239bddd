// The style editor's document: the edited style "DesigningStyle", the element
// set bound to it, its file name, its modified state, the views' notifiers,
// and the file commands (new, open, save, save as, the save question, bitmap
// reload and the auto-reload check). The questions and dialogs go through
// TDocumentUi so that the document works, and is tested, without windows.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "dockstyles/core/DockElems.h"
#include "dockstyles/core/DockStyle.h"

namespace ostro::styleeditor {

enum class TAnswer { Yes, No, Cancel };
enum class TSaveResult { Saved, No, Cancel, Failed };

class TDocumentUi {
 public:
  virtual ~TDocumentUi() = default;
  // "Save changes in "NAME"?" with Yes, No and Cancel.
  virtual TAnswer AskSave(const std::u16string& name) = 0;
  // The save dialog in folder with name; none when cancelled.
  virtual std::optional<std::string> SaveFileName(const std::string& folder,
                                                  const std::string& name) = 0;
  virtual std::optional<std::string> OpenFileName(const std::string& folder,
                                                  const std::string& name) = 0;
  // "Create New Style": the index of the chosen registered style; none when
  // cancelled.
  virtual std::optional<int> ChooseNewStyle() = 0;
  virtual void ShowError(const std::string& message) = 0;
  // Fit the whole bitmap into the designer.
  virtual void FitBitmap() {}
};

using TDocState = uint8_t;
inline constexpr TDocState sDockingPreview = 1, sUpdatingTree = 2, sModified = 4, sNoModify = 8;

class TStyleDocument {
 public:
  // Adds the style "DesigningStyle" to the registry (and frees it again when
  // the document goes). Starts empty: call NewFromDefault.
  explicit TStyleDocument(TDocumentUi& ui, std::u16string styleName = u"DesigningStyle");
  ~TStyleDocument();
  TStyleDocument(const TStyleDocument&) = delete;
  TStyleDocument& operator=(const TStyleDocument&) = delete;

  TZRKDockStyle& Style() const { return *FStyle; }
  TZRKDockElems& Elems() const { return *FElems; }
  TDocState State() const { return FState; }
  void SetStateFlag(TDocState flag, bool on) { FState = on ? (FState | flag) : (FState & ~flag); }
  bool IsModified() const { return FState & sModified; }
  const std::string& FileName() const { return FFileName; }
  // The bitmap file: the file name with ".bmp"; empty when untitled.
  std::string BitmapFileName() const;
  // Modification time of the bitmap as last seen (days since 30 December
  // 1899); 0 when untitled.
  double LastWrite() const { return FLastWrite; }

  // "BASE - NAME" with "*" when modified; NAME is the file's name without
  // folder, or "Untitled".
  std::u16string Caption(const std::u16string& base) const;
  std::u16string DisplayName() const;

  // Every edit ends here: the style tells its sets, which runs the change
  // handling below. An edit that names what it touched (an element, a state,
  // a layer) lets the style keep the cached pictures of everything else.
  void MarkModified() { MarkModified(TZRKStyleChange::Whole()); }
  void MarkModified(const TZRKStyleChange& change);
  // What the change being handled touched (the whole style outside a change).
  const TZRKStyleChange& CurrentChange() const;
  int AddNotifier(std::function<void()> proc);
  void RemoveNotifier(int id);
  size_t NotifierCount() const { return FNotifiers.size(); }

  // Change handling, in this order: on a reload the element tree is rebuilt;
  // on a bitmap change the designer takes the bitmap; the document becomes
  // modified unless the change was announced as none; then the caption and
  // inspector are refreshed, and every notifier is called.
  std::function<void()> OnReloaded;
  std::function<void()> OnBitmap;
  std::function<void()> OnRefresh;

  // The file commands. Each answers whether it went ahead.
  void NewFromDefault();
  bool New();
  bool Open();
  bool Open(const std::string& fileName);
  // The shared save procedure: prompt asks first; forceDialog shows the save
  // dialog even with a file name.
  TSaveResult Save(bool prompt, bool forceDialog);
  // Before New, Open and closing: false when the user cancelled or the save
  // failed.
  bool AskSaveIfModified();
  // Open Bitmap Editor's question: true when the document is titled and
  // unmodified, or was just saved.
  bool EnsureSaved();

  // Reads the bitmap file into the style (decoded whole before the style's
  // bitmap is touched). Throws on failure, keeping the bitmap.
  void ReloadBitmap();
  // The auto-reload timer's check: when the XML file exists and the bitmap
  // is newer than last seen, the bitmap is decoded; only a complete decode is
  // taken and recorded. Failures are silent. True when it reloaded.
  bool CheckAutoReload();

  // A file's modification time in days since 30 December 1899; 0 when it
  // does not exist.
  static double FileTime(const std::string& path);

 private:
  void Changed(TZRKElemSetChanges changes);
  void LoadedFrom(const std::string& fileName);

  TDocumentUi& FUi;
  TZRKDockStyle* FStyle = nullptr;
  std::unique_ptr<TZRKDockElems> FElems;
  TDocState FState = 0;
  std::string FFileName;
  double FLastWrite = 0;
  std::map<int, std::function<void()>> FNotifiers;
  int FNextNotifier = 0;
};

}  // namespace ostro::styleeditor
