/*
 * Holds one editable style. It adds the style to the global DockStyles list, watches it through a
 * TZRKDockElems whose OnChange goes to Changed, and removes it again on destruction. Changed sets
 * the modified flag unless a load raised sNoModify for exactly one notification, then fires the
 * reload, bitmap and refresh callbacks and the registered notifiers. New, Open and Save ask the
 * TDocumentUi for choices and report errors through it, and a failed load falls back to the
 * default style. The .bmp beside the .xml is tracked by its write time so that CheckAutoReload can
 * take in outside edits.
 */
#include "styleeditor/core/StyleDocument.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "dockstyles/core/Bitmap.h"
#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/DockStyles.h"
#include "dockstyles/core/StyleSource.h"
#include "foundation/Utf.h"

namespace ostro::styleeditor {

namespace fs = std::filesystem;

namespace {

// Largest bitmap file read: the biggest bitmap the reader takes, with room
// for headers and padding.
constexpr uintmax_t kMaxBitmapFileBytes = uintmax_t{BitmapMaxPixels} * 4 + 1024 * 1024;

TZRKStyleBitmap DecodeBitmapFile(const std::string& path) {
  std::error_code ec;
  // The size is read first, so an oversized file is refused before any buffer is allocated.
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) throw EZRKDockStyles("Cannot open file \"" + path + "\". " + ec.message());
  if (size > kMaxBitmapFileBytes) throw EZRKDockStyles("Invalid bitmap: the file is too large.");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EZRKDockStyles("Cannot open file \"" + path + "\".");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short read, for example from a file truncated after file_size, is an error rather than a
  // partly zeroed bitmap.
  if (static_cast<uintmax_t>(in.gcount()) != size)
    throw EZRKDockStyles("Cannot read file \"" + path + "\".");
  return ostro::dockstyles::ReadBmp(bytes);
}

std::u16string FileNameOnly(const std::string& path) {
  return ostro::U16(fs::path(path).filename().string());
}

}  // namespace

TStyleDocument::TStyleDocument(TDocumentUi& ui, std::u16string styleName) : FUi(ui) {
  FStyle = DockStyles().Add(std::move(styleName));
  FElems = std::make_unique<TZRKDockElems>(FStyle);
  // The lambda captures this, and the destructor clears it before the elem set goes.
  FElems->OnChange = [this](TZRKElemSet&, TZRKElemSetChanges changes) { Changed(changes); };
}

TStyleDocument::~TStyleDocument() {
  // The callback is cleared and the elem set released before the style they watch is removed from
  // the list.
  FElems->OnChange = nullptr;
  FElems.reset();
  DockStyles().Delete(FStyle);
}

std::string TStyleDocument::BitmapFileName() const {
  if (FFileName.empty()) return {};
  // The bitmap lives beside the style under the same name: x.xml has x.bmp.
  return ostro::dockstyles::ChangeFileExt(FFileName, ".bmp");
}

std::u16string TStyleDocument::DisplayName() const {
  return FFileName.empty() ? std::u16string(u"Untitled") : FileNameOnly(FFileName);
}

std::u16string TStyleDocument::Caption(const std::u16string& base) const {
  return base + u" - " + DisplayName() + (IsModified() ? u"*" : u"");
}

void TStyleDocument::MarkModified(const TZRKStyleChange& change) {
  // The notification returns through OnChange to Changed, which decides whether it counts as an
  // edit.
  FStyle->Changed(change);
}

const TZRKStyleChange& TStyleDocument::CurrentChange() const {
  static const TZRKStyleChange whole;
  // With no change in progress, a static default-constructed change is returned.
  const TZRKStyleChange* c = FStyle->ChangeInProgress();
  return c ? *c : whole;
}

int TStyleDocument::AddNotifier(std::function<void()> proc) {
  // Ids start at 1 and are never reused, so a stale id removes nothing.
  const int id = ++FNextNotifier;
  FNotifiers.emplace(id, std::move(proc));
  return id;
}

void TStyleDocument::RemoveNotifier(int id) {
  FNotifiers.erase(id);
}

void TStyleDocument::Changed(TZRKElemSetChanges changes) {
  if ((changes & escReloaded) && OnReloaded) OnReloaded();
  if ((changes & escBitmap) && OnBitmap) OnBitmap();
  // sNoModify suppresses only one notification. A load's notification leaves sModified off and
  // clears the flag, so the next real edit sets sModified.
  if (!(FState & sNoModify)) FState |= sModified;
  FState &= ~sNoModify;
  if (OnRefresh) OnRefresh();
  // A notifier may remove itself or others while the list is walked.
  std::vector<int> ids;
  ids.reserve(FNotifiers.size());
  for (const auto& [id, proc] : FNotifiers) ids.push_back(id);
  for (int id : ids) {
    auto it = FNotifiers.find(id);
    if (it != FNotifiers.end() && it->second) {
      // The function is copied before the call, so it stays alive even if it erases its own map
      // entry while running.
      auto proc = it->second;
      proc();
    }
  }
}

void TStyleDocument::LoadedFrom(const std::string& fileName) {
  FFileName = fileName;
  // Untitled documents track no bitmap time (0).
  FLastWrite = fileName.empty() ? 0 : FileTime(BitmapFileName());
  FState &= ~sModified;
  FState |= sNoModify;
  // sNoModify is raised just before this notification, so views refresh while the document stays
  // unmodified.
  MarkModified();
  FUi.FitBitmap();
}

void TStyleDocument::NewFromDefault() {
  const TZRKRegisteredSource& src = DockStyles().DefaultRegSource();
  FState |= sNoModify;  // the load's own notification is no edit
  FStyle->Load(*src.Source);
  LoadedFrom({});
}

bool TStyleDocument::New() {
  if (!AskSaveIfModified()) return false;
  const std::optional<int> choice = FUi.ChooseNewStyle();
  // An out-of-range choice is treated like a cancel.
  if (!choice || *choice < 0 || *choice >= DockStyles().RegSourceCount()) return false;
  try {
    FState |= sNoModify;
    FStyle->Load(*DockStyles().RegSources(*choice).Source);
    LoadedFrom({});
  } catch (const std::exception& e) {
    // The fallback leaves the document holding a valid style before the error is shown.
    NewFromDefault();
    FUi.ShowError(e.what());
  }
  return true;
}

bool TStyleDocument::Open() {
  if (!AskSaveIfModified()) return false;
  const fs::path cur(FFileName);
  const std::optional<std::string> name =
      FUi.OpenFileName(cur.parent_path().string(), cur.filename().string());
  if (!name) return false;
  return Open(*name);
}

bool TStyleDocument::Open(const std::string& fileName) {
  try {
    FState |= sNoModify;
    FStyle->LoadFromFile(fileName);
    LoadedFrom(ostro::dockstyles::ChangeFileExt(fileName, ".xml"));
    return true;
  } catch (const std::exception& e) {
    // The message is kept, and a failing fallback is swallowed, so the original load error is the
    // one shown.
    const std::string message = e.what();
    try {
      NewFromDefault();
    } catch (const std::exception&) {
    }
    FUi.ShowError(message);
    return false;
  }
}

TSaveResult TStyleDocument::Save(bool prompt, bool forceDialog) {
  if (prompt) {
    switch (FUi.AskSave(DisplayName())) {
      case TAnswer::No:
        return TSaveResult::No;
      case TAnswer::Cancel:
        return TSaveResult::Cancel;
      case TAnswer::Yes:
        break;
    }
  }
  // The dialog opens when forced or when the document is untitled, and the chosen name always gets
  // the .xml extension.
  if (forceDialog || FFileName.empty()) {
    const fs::path cur(FFileName);
    const std::optional<std::string> name =
        FUi.SaveFileName(cur.parent_path().string(), cur.filename().string());
    if (!name) return TSaveResult::Cancel;
    FFileName = ostro::dockstyles::ChangeFileExt(*name, ".xml");
  }
  try {
    FStyle->SaveToFile(FFileName);
  } catch (const std::exception& e) {
    // Views refresh even when the write failed.
    if (OnRefresh) OnRefresh();
    FUi.ShowError(e.what());
    return TSaveResult::Failed;
  }
  // The bitmap's own time: the file just written is not reloaded as changed.
  FLastWrite = FileTime(BitmapFileName());
  FState &= ~sModified;
  if (OnRefresh) OnRefresh();
  return TSaveResult::Saved;
}

bool TStyleDocument::AskSaveIfModified() {
  if (!IsModified()) return true;
  const TSaveResult r = Save(true, false);
  // Saved or declined lets the caller proceed; Cancel and Failed stop it.
  return r == TSaveResult::Saved || r == TSaveResult::No;
}

bool TStyleDocument::EnsureSaved() {
  // An untitled document always prompts, even when unmodified.
  if (!FFileName.empty() && !IsModified()) return true;
  return Save(true, false) == TSaveResult::Saved;
}

void TStyleDocument::ReloadBitmap() {
  if (FFileName.empty() || !fs::exists(FFileName)) return;
  const std::string bmp = BitmapFileName();
  // The time is read before decoding. A write that lands during the decode leaves FLastWrite
  // older, so the next check reloads again. Decode errors propagate to the caller.
  const double time = FileTime(bmp);
  TZRKStyleBitmap fresh = DecodeBitmapFile(bmp);
  FStyle->SetBitmap(fresh);
  FLastWrite = time;
  MarkModified();
}

bool TStyleDocument::CheckAutoReload() {
  if (FFileName.empty()) return false;
  std::error_code ec;
  if (!fs::exists(FFileName, ec)) return false;
  const std::string bmp = BitmapFileName();
  const double time = FileTime(bmp);
  // FileTime gives 0 on error, which is never newer than a stored time.
  if (time <= FLastWrite) return false;
  try {
    TZRKStyleBitmap fresh = DecodeBitmapFile(bmp);
    FStyle->SetBitmap(fresh);
    FLastWrite = time;
    MarkModified();
    return true;
  } catch (const std::exception&) {
    return false;  // a half-written file: tried again when it changes
  }
}

double TStyleDocument::FileTime(const std::string& path) {
  std::error_code ec;
  const fs::file_time_type t = fs::last_write_time(path, ec);
  // Errors give 0, the oldest possible time.
  if (ec) return 0;
  using namespace std::chrono;
  const auto sys = file_clock::to_sys(t);
  // Only ever compared with other file times, so universal time serves.
  const double seconds = duration<double>(sys.time_since_epoch()).count();
  // Days as a double. For example, 86400 seconds after the epoch gives 25570.0.
  return seconds / 86400.0 + 25569.0;  // 1970-01-01 is day 25569
}

}  // namespace ostro::styleeditor
