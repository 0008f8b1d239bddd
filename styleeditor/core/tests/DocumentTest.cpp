// The editor's document: caption, change-handling order, the file commands
// and their questions, and auto reload.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "dockstyles/core/DockStyles.h"
#include "dockstyles/core/SiteBackElem.h"
#include "styleeditor/core/StyleDocument.h"

using namespace ostro::styleeditor;
namespace fs = std::filesystem;

namespace {

// Each question and dialog is recorded in log by name, so tests can check which were shown.
// AskSave takes queued answers front first. Each dialog returns its preset value, where nullopt
// stands for a cancelled dialog.
struct FakeUi : TDocumentUi {
  std::vector<TAnswer> answers;
  std::optional<std::string> saveName, openName;
  std::optional<int> newChoice;
  std::vector<std::string> errors, log;
  TAnswer AskSave(const std::u16string&) override {
    log.push_back("ask");
    // Once the queue is used up, every further save question is answered Cancel.
    TAnswer a = answers.empty() ? TAnswer::Cancel : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return a;
  }
  std::optional<std::string> SaveFileName(const std::string&, const std::string&) override {
    log.push_back("savedialog");
    return saveName;
  }
  std::optional<std::string> OpenFileName(const std::string&, const std::string&) override {
    log.push_back("opendialog");
    return openName;
  }
  std::optional<int> ChooseNewStyle() override {
    log.push_back("newdialog");
    return newChoice;
  }
  void ShowError(const std::string& m) override { errors.push_back(m); }
};

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test's name, so concurrent runs and different
    // tests never share files. Clearing it first drops leftovers from an earlier crashed run.
    dir = fs::temp_directory_path() /
          ("vantrel-doc-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    doc = std::make_unique<TStyleDocument>(ui);
    // The constructor leaves the document empty, so each test starts from the default style.
    doc->NewFromDefault();
  }
  void TearDown() override {
    // The document goes before the folder, and before the next test's document adds its own
    // "DesigningStyle" to the registry.
    doc.reset();
    fs::remove_all(dir);
  }
  TZRKColor& BackColor() {
    auto* back = doc->Style().GetElem<TZRKSiteBackElem>();
    return *back->DragRectBack();
  }
  void Edit() {
    // Flipping one bit always changes the colour, so every Edit is a real change before it is
    // announced.
    BackColor().SetAs(BackColor().Value() ^ 0x10);
    doc->MarkModified();
  }
  fs::path dir;
  FakeUi ui;
  std::unique_ptr<TStyleDocument> doc;
};

}  // namespace

TEST_F(DocumentTest, StartsUntitledUnmodifiedAndCaptionFollowsEdits) {
  EXPECT_EQ(doc->Caption(u"ZRK-Tavrin Style Editor"), u"ZRK-Tavrin Style Editor - Untitled");
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->LastWrite(), 0);
  Edit();
  EXPECT_EQ(doc->Caption(u"B"), u"B - Untitled*");
  // The document is untitled, so even without forceDialog the save dialog is shown and returns
  // this name.
  ui.saveName = (dir / "Mine.xml").string();
  EXPECT_EQ(doc->Save(false, false), TSaveResult::Saved);
  EXPECT_EQ(doc->Caption(u"B"), u"B - Mine.xml");
  EXPECT_TRUE(fs::exists(dir / "Mine.xml"));
  // A save writes the pair: the XML and the bitmap with the same base name.
  EXPECT_TRUE(fs::exists(dir / "Mine.bmp"));
}

TEST_F(DocumentTest, ChangeHandlingRunsInItsOrderAndNotifiersMayLeave) {
  std::vector<std::string> order;
  doc->OnReloaded = [&] { order.push_back("tree"); };
  doc->OnBitmap = [&] { order.push_back("bitmap"); };
  // This records whether the document was already modified when the refresh ran, which shows that
  // marking comes before refreshing.
  doc->OnRefresh = [&] { order.push_back(doc->IsModified() ? "refresh*" : "refresh"); };
  int second = 0;
  const int first = doc->AddNotifier([&] {
    order.push_back("n1");
    // Because second is removed during the first pass, "n2" never appears in the expected order.
    doc->RemoveNotifier(second);  // a notifier removed while the list is walked
  });
  second = doc->AddNotifier([&] { order.push_back("n2"); });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  doc->NewFromDefault();  // a reload with a new bitmap, not an edit
  // The load tells the sets, then the document refreshes everything once more;
  // neither counts as an edit.
  EXPECT_EQ(order,
            (std::vector<std::string>{"tree", "bitmap", "refresh", "n1", "tree", "refresh", "n1"}));
  order.clear();
  Edit();
  // A plain edit rebuilds no tree and takes no bitmap: only the refresh, already modified, then
  // the remaining notifier.
  EXPECT_EQ(order, (std::vector<std::string>{"refresh*", "n1"}));
}

TEST_F(DocumentTest, QuestionsOfNewOpenAndCloseStopOnCancelAndOnAFailedSave) {
  struct Case {
    const char* name;
    std::vector<TAnswer> answers;
    std::optional<std::string> saveName;
    bool goesOn;
  } cases[] = {
      {"cancel", {TAnswer::Cancel}, std::nullopt, false},
      {"no", {TAnswer::No}, std::nullopt, true},
      {"yes, dialog cancelled", {TAnswer::Yes}, std::nullopt, false},
      {"yes, save fails", {TAnswer::Yes}, "/nonexistent-folder/x/y.xml", false},
      {"yes, saved", {TAnswer::Yes}, "SAVE", true},
  };
  for (const Case& c : cases) {
    // Each case starts fresh and edited, so New must ask before going on.
    doc->NewFromDefault();
    Edit();
    ui.answers = c.answers;
    // "SAVE" marks the case that saves into the test folder. A path under a folder that does not
    // exist makes the save fail.
    ui.saveName = c.saveName && *c.saveName == "SAVE" ? (dir / "s.xml").string() : c.saveName;
    // Once the questions pass, New's own dialog picks the first registered style.
    ui.newChoice = 0;
    ui.errors.clear();
    ui.log.clear();
    const bool went = doc->New();
    EXPECT_EQ(went, c.goesOn) << c.name;
    // The new-style dialog appears exactly when New goes on, which proves that a cancel or a
    // failed save stops New before it.
    const bool dialogShown = std::find(ui.log.begin(), ui.log.end(), "newdialog") != ui.log.end();
    EXPECT_EQ(dialogShown, c.goesOn) << c.name;
    if (std::string(c.name) == "yes, save fails") {
      EXPECT_EQ(ui.errors.size(), 1u);
      EXPECT_TRUE(doc->IsModified());  // a failed save keeps the changes
    }
  }
}

TEST_F(DocumentTest, OpenFailureLeavesAFreshUntitledDefaultDocument) {
  ui.saveName = (dir / "A.xml").string();
  // forceDialog takes the file name from the dialog even though one could come from elsewhere.
  ASSERT_EQ(doc->Save(false, true), TSaveResult::Saved);
  // Without its bitmap the pair is incomplete, so opening A.xml fails.
  fs::remove(dir / "A.bmp");
  Edit();
  // No drops the edit without saving, so Open goes on to the failing load.
  ui.answers = {TAnswer::No};
  ui.openName = (dir / "A.xml").string();
  EXPECT_FALSE(doc->Open());
  EXPECT_EQ(ui.errors.size(), 1u);
  EXPECT_TRUE(doc->FileName().empty());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(doc->Style().IsValid());
}

TEST_F(DocumentTest, EditedStyleRoundTripsThroughItsFiles) {
  BackColor().SetAsString(XmlColorFormat, u"Blend(scWindow, $00123456, 30)");
  doc->MarkModified();
  ui.saveName = (dir / "Round.xml").string();
  ASSERT_EQ(doc->Save(false, false), TSaveResult::Saved);
  const std::u16string before = BackColor().GetAsString();
  doc->NewFromDefault();
  // Opening by the bitmap's name still opens the pair and records the XML name.
  ASSERT_TRUE(doc->Open((dir / "Round.bmp").string()));  // either file of the pair
  EXPECT_EQ(doc->FileName(), (dir / "Round.xml").string());
  EXPECT_EQ(BackColor().GetAsString(), before);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentTest, OpenAndSaveRecordTheBitmapsOwnTimeSoNothingReloads) {
  ui.saveName = (dir / "T.xml").string();
  ASSERT_EQ(doc->Save(false, false), TSaveResult::Saved);
  // The recorded time is the bitmap's own, so the first check below finds nothing newer.
  EXPECT_EQ(doc->LastWrite(), TStyleDocument::FileTime((dir / "T.bmp").string()));
  EXPECT_FALSE(doc->CheckAutoReload());
  ASSERT_TRUE(doc->Open((dir / "T.xml").string()));
  EXPECT_FALSE(doc->CheckAutoReload());
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentTest, AutoReloadTakesOnlyACompletelyDecodedBitmap) {
  ui.saveName = (dir / "R.xml").string();
  ASSERT_EQ(doc->Save(false, false), TSaveResult::Saved);
  const TZRKStyleBitmap original = doc->Style().Bitmap();
  const double seen = doc->LastWrite();
  // A half-written bitmap: refused, nothing recorded, the document kept.
  {
    std::ifstream in(dir / "R.bmp", std::ios::binary);
    // The whole file is read before the truncating stream opens it; opened the other way round,
    // only empty bytes would be copied.
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream out(dir / "R.bmp", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
  }
  // Pushing the time forward makes the file newer than the time recorded at save, whatever the
  // file system's time resolution.
  fs::last_write_time(dir / "R.bmp", fs::last_write_time(dir / "R.bmp") + std::chrono::seconds(2));
  EXPECT_FALSE(doc->CheckAutoReload());
  EXPECT_EQ(doc->LastWrite(), seen);
  EXPECT_EQ(doc->Style().Bitmap(), original);
  EXPECT_FALSE(doc->IsModified());
  // A complete one (a changed picture) is taken and recorded.
  TZRKStyleBitmap changed = original;
  // This changes the first pixel's low 24 bits and leaves its top byte as it was.
  changed.Pixels[0] ^= 0x00FFFFFF;
  const auto bytes = ostro::dockstyles::WriteBmp(changed);
  {
    std::ofstream out(dir / "R.bmp", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // The later push keeps this write newer than the recorded time, which the refused reload left
  // unchanged.
  fs::last_write_time(dir / "R.bmp", fs::last_write_time(dir / "R.bmp") + std::chrono::seconds(4));
  EXPECT_TRUE(doc->CheckAutoReload());
  EXPECT_EQ(doc->Style().Bitmap().Pixels[0], changed.Pixels[0]);
  EXPECT_GT(doc->LastWrite(), seen);
  // The new time is now recorded, so an unchanged file does not reload twice.
  EXPECT_FALSE(doc->CheckAutoReload());
}

TEST_F(DocumentTest, OpenBitmapEditorQuestionGoesOnOnlyWhenSaved) {
  // Untitled: asks; declined does nothing.
  ui.answers = {TAnswer::No};
  EXPECT_FALSE(doc->EnsureSaved());
  ui.answers = {TAnswer::Yes};
  ui.saveName = (dir / "E.xml").string();
  EXPECT_TRUE(doc->EnsureSaved());
  ui.log.clear();
  // With the log cleared, an empty log proves that neither the question nor a dialog was shown.
  EXPECT_TRUE(doc->EnsureSaved());  // titled and unmodified: no question
  EXPECT_TRUE(ui.log.empty());
}
