// The editor's window driven as a user drives it: file commands with their
// real questions and dialogs, inspector edits, designer tools through mouse
// events, layers through the system clipboard and by dropping, and the two
// arrangements of its dock sites.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "foundation/Trace.h"
#include "styleeditor/EditorSites.h"
#include "styleeditor/LayerView.h"
#include "styleeditor/MainForm.h"
#include "styleeditor/NewStyleDialog.h"
#include "styleeditor/tests/WindowTesting.h"

using namespace ostro::styleeditor;
using namespace ostro::styleeditor::windowtests;
namespace fs = std::filesystem;

namespace {

// Answers the next modal dialog as soon as it shows (the call that opens it
// runs its own event loop meanwhile).
class ModalAnswers {
 public:
  // Destroying the answerer stops and deletes its timer, so no queued answer fires after the
  // owning test is gone.
  ~ModalAnswers() { Stop(); }
  // Answers are used in the order they were queued, one for each newly shown modal widget. The
  // call that opens a dialog blocks in its own event loop, so only a timer firing inside that loop
  // can reach the dialog. The first Next creates that timer, polling every 5 ms.
  void Next(std::function<void(QWidget*)> answer) {
    FQueue.push_back(std::move(answer));
    if (!FTimer) {
      FTimer = new QTimer;
      FTimer->setInterval(5);
      QObject::connect(FTimer, &QTimer::timeout, [this] {
        QWidget* m = QApplication::activeModalWidget();
        // A poll is skipped when there is no visible modal widget or no answer left. It is also
        // skipped for the widget answered last, so a dialog that is still closing does not take
        // two answers. FLast is a QPointer and turns null once that widget is deleted.
        if (!m || m == FLast || !m->isVisible() || FQueue.empty()) return;
        FLast = m;
        // The answer is taken off the queue before it runs. An answer that opens a further modal,
        // whose loop runs this timer again, then finds the queue already advanced.
        auto f = std::move(FQueue.front());
        FQueue.erase(FQueue.begin());
        // Each answered dialog's title is recorded in order, so tests can check which dialog came
        // up.
        Seen.push_back(m->windowTitle());
        f(m);
      });
      FTimer->start();
    }
  }
  // This is true once every queued answer was used; it says nothing about whether a dialog is
  // still open.
  bool Done() const { return FQueue.empty(); }
  // Polling stops here, and answers still queued are kept but no longer applied. Calling this
  // twice is harmless because the pointer is reset, and a later Next starts a new timer.
  void Stop() {
    delete FTimer;
    FTimer = nullptr;
  }
  QStringList Seen;

 private:
  QTimer* FTimer = nullptr;
  QPointer<QWidget> FLast;
  std::vector<std::function<void(QWidget*)>> FQueue;
};

// Returns an empty string for any widget that is not a message box, so a text check fails visibly
// instead of crashing.
QString BoxText(QWidget* w) {
  auto* box = qobject_cast<QMessageBox*>(w);
  return box ? box->text() : QString();
}

// ASSERT_TRUE in a void helper returns only from this helper. The caller keeps running, but the
// test is marked failed.
void Click(QWidget* w, QMessageBox::StandardButton b) {
  auto* box = qobject_cast<QMessageBox*>(w);
  ASSERT_TRUE(box) << "not a message box: " << w->metaObject()->className();
  box->button(b)->click();
}

class WindowTest : public testing::Test {
 protected:
  // Colour identifiers and reversed RGB are set before the window shows. The colour texts the
  // tests enter and compare depend on both options.
  void SetUp() override {
    EnsureApplication();
    W = std::make_unique<TMainForm>();
    W->Options().UseColorIdents = true;
    W->Options().ReverseRGB = true;
    W->resize(1200, 800);
    W->show();
    // Activating the window lets setFocus on its lists give them real focus. The clipboard
    // commands act on the focused list.
    QApplication::setActiveWindow(W.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W.get()));
  }
  // Answering is stopped first, so no pending answer runs against a window being destroyed.
  // AskSaveHook answering No lets close go ahead without the save question when a test left edits.
  // W may already be null if a test reset it.
  void TearDown() override {
    Modal.Stop();
    if (W) {
      W->AskSaveHook = [] { return TAnswer::No; };
      W->close();
    }
    W.reset();
  }

  // Searches the inspector's rows by name and returns -1 when the name is absent.
  int Row(const QString& name) const {
    for (int i = 0; i < W->Inspector()->ItemCount(); ++i)
      if (W->Inspector()->Item(i)->Name() == name) return i;
    return -1;
  }
  // Gives an empty string for a missing row, so a check fails instead of indexing out of range.
  QString Value(const QString& name) const {
    const int r = Row(name);
    return r < 0 ? QString() : W->Inspector()->Item(r)->Value();
  }
  // Shows the layers of one state of an element in the Details panel.
  TLayerView* Layers(const QString& elem, const QString& state) {
    // Selecting the element refills the inspector, so the state's row must be looked up after
    // this.
    W->SelectElements({elem});
    W->Inspector()->SetActiveRow(Row(state));
    return W->LayerViewFrame();
  }
  QString Caption() const { return W->windowTitle(); }
  // Waits until the dialogs queued so far were answered.
  void WaitAnswered() {
    // Waits at most about two seconds (200 waits of 10 ms), processing events so the timer can
    // fire. It returns even with answers left, which is why some tests check Done afterwards.
    for (int i = 0; i < 200 && !Modal.Done(); ++i) QTest::qWait(10);
  }

  std::unique_ptr<TMainForm> W;
  ModalAnswers Modal;
};

TEST_F(WindowTest, EditSaveQuestionsAndReopenThroughTheWindow) {
  EXPECT_EQ(Caption(), "ZRK-Tavrin Style Editor - Untitled");
  ASSERT_EQ(W->Structure()->topLevelItemCount(), 30);
  EXPECT_EQ(W->Structure()->topLevelItem(0)->text(0), "SiteBack");

  W->SelectElements({"SiteBack"});
  ASSERT_GE(Row("DragRectBack"), 0);
  // "clRed" is accepted as input because colour identifiers are on.
  EXPECT_TRUE(W->Inspector()->EditItem(Row("DragRectBack"), "clRed"));
  // With "ReverseRGB" on, red is written with FF first.
  const QString red = "$00FF0000";
  EXPECT_EQ(Value("DragRectBack"), red);
  EXPECT_EQ(Caption(), "ZRK-Tavrin Style Editor - Untitled*");

  // A text that is no colour is reported and changes nothing.
  QString error;
  // The answer is queued before the edit because EditItem shows the error box modally and returns
  // only after it closes.
  Modal.Next([&](QWidget* m) {
    error = BoxText(m);
    Click(m, QMessageBox::Ok);
  });
  EXPECT_FALSE(W->Inspector()->EditItem(Row("DragRectBack"), "no colour at all"));
  WaitAnswered();
  EXPECT_TRUE(error.contains("Invalid value syntax")) << error.toStdString();
  EXPECT_EQ(Value("DragRectBack"), red);

  const fs::path file = TempDir() / "edited.xml";
  // With FileNameHook supplying the path, saving shows no file dialog.
  W->FileNameHook = [&](bool) -> std::optional<std::string> { return file.string(); };
  W->Action("ActSave")->trigger();
  EXPECT_TRUE(fs::exists(file));
  // Saving also writes a bitmap with the same stem next to the XML file.
  EXPECT_TRUE(fs::exists(TempDir() / "edited.bmp"));
  EXPECT_EQ(Caption(), "ZRK-Tavrin Style Editor - edited.xml");
  EXPECT_FALSE(W->Document().CheckAutoReload());  // the bitmap just written is not reloaded

  // Another edit, then New: the real question, answered No, then "Create
  // New Style", cancelled: nothing changes.
  W->Inspector()->EditItem(Row("DragRectBack"), "clBlue");
  QString question;
  bool newDialogShown = false;
  // Two answers are queued in the order the dialogs appear: the save question, then the new-style
  // dialog. Cancelling the second leaves the document modified, with a trailing * in the caption.
  Modal.Next([&](QWidget* m) {
    question = BoxText(m);
    Click(m, QMessageBox::No);
  });
  Modal.Next([&](QWidget* m) {
    newDialogShown = qobject_cast<TNewDialog*>(m) != nullptr;
    static_cast<QDialog*>(m)->reject();
  });
  W->Action("actNew")->trigger();
  WaitAnswered();
  EXPECT_EQ(question, "Save changes in \"edited.xml\"?");
  EXPECT_TRUE(newDialogShown);
  EXPECT_EQ(Modal.Seen.back(), "Create New Style");
  EXPECT_EQ(Caption(), "ZRK-Tavrin Style Editor - edited.xml*");

  // Open the saved file, discarding the blue: the red comes back unmodified.
  Modal.Next([&](QWidget* m) { Click(m, QMessageBox::No); });
  // FileNameHook still returns edited.xml. Once the question is answered No, the file just saved
  // is read back.
  W->Action("actOpen")->trigger();
  WaitAnswered();
  W->SelectElements({"SiteBack"});
  EXPECT_EQ(Value("DragRectBack"), red);
  EXPECT_EQ(Caption(), "ZRK-Tavrin Style Editor - edited.xml");
  EXPECT_FALSE(W->Document().IsModified());
}

TEST_F(WindowTest, ClosingAModifiedDocumentAsksAndStaysOpenUnlessAllowed) {
  W->SelectElements({"SiteBack"});
  W->Inspector()->EditItem(Row("DragRectBack"), "clLime");

  struct Case {
    const char* what;
    std::vector<std::function<void(QWidget*)>> answers;
    bool closes;
  };
  bool sawSaveDialog = false;
  // The cases run in order against the same modified document. Only "No" closes the window, so it
  // must come last.
  const std::vector<Case> cases = {
      {"Cancel", {[](QWidget* m) { Click(m, QMessageBox::Cancel); }}, false},
      {"Yes, then the save dialog cancelled",
       {[](QWidget* m) { Click(m, QMessageBox::Yes); },
        [&](QWidget* m) {
          // Answering Yes on a document that was never saved leads to a file dialog, since
          // FileNameHook is unset in this test.
          sawSaveDialog = qobject_cast<QFileDialog*>(m) != nullptr;
          static_cast<QDialog*>(m)->reject();
        }},
       false},
      {"No", {[](QWidget* m) { Click(m, QMessageBox::No); }}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& a : c.answers) Modal.Next(a);
    // close returns false when the close was refused. The answers run inside the modal loops that
    // close opens.
    EXPECT_EQ(W->close(), c.closes);
    WaitAnswered();
    EXPECT_TRUE(Modal.Done());
    EXPECT_EQ(W->isVisible(), !c.closes);
  }
  EXPECT_TRUE(sawSaveDialog);
}

TEST_F(WindowTest, AFailedOpenReportsAndLeavesAnUntitledDefaultDocument) {
  const fs::path file = TempDir() / "nobitmap.xml";
  W->FileNameHook = [&](bool) -> std::optional<std::string> { return file.string(); };
  // Each save writes the bitmap again, so it is removed after each one. What stays on disk is an
  // XML file holding the yellow edit with no bitmap beside it.
  W->Action("ActSave")->trigger();
  fs::remove(TempDir() / "nobitmap.bmp");
  W->SelectElements({"SiteBack"});
  W->Inspector()->EditItem(Row("DragRectBack"), "clYellow");
  W->Action("ActSave")->trigger();
  fs::remove(TempDir() / "nobitmap.bmp");

  QString error;
  Modal.Next([&](QWidget* m) {
    error = BoxText(m);
    Click(m, QMessageBox::Ok);
  });
  W->Action("actOpen")->trigger();
  WaitAnswered();
  EXPECT_FALSE(error.isEmpty());
  // When the open fails, the window falls back to an untitled default document rather than the
  // file's contents.
  EXPECT_EQ(Caption(), "ZRK-Tavrin Style Editor - Untitled");
  W->SelectElements({"SiteBack"});
  EXPECT_NE(Value("DragRectBack"), "clYellow");
}

TEST_F(WindowTest, RegionToolFollowsRealMouseDragsAndEscapeRestores) {
  TDesigner* d = W->Designer();
  d->resize(700, 500);
  // At zoom 4 each bitmap pixel spans 4 viewport pixels. client() maps bitmap coordinates from
  // BmpRect's top-left, so client(20, 15) is that corner plus (80, 60).
  d->SetZoom(4);
  auto* tool = d->AttachTool<TRegionTool>();
  tool->UseMargins = true;
  tool->Region = {{10, 10, 30, 20}, 2, 2, 2, 2};
  tool->Changed();
  QWidget* vp = d->viewport();
  const auto client = [&](double bx, double by) {
    const QRect b = d->BmpRect();
    return QPoint(b.left() + int(bx * 4), b.top() + int(by * 4));
  };
  struct Case {
    const char* what;
    QPoint press;
    QPoint by;
    IRect want;
  };
  // The cases build on one another, each starting from the previous result. Moving by (8, 4)
  // screen pixels is (2, 1) in the bitmap, so 10,10,30,20 becomes 12,11,32,21. The right edge then
  // moves 12/4 = 3 to 35. The corner moves (-2, -1) back to 10,10.
  const Case cases[] = {
      // Inside the region (away from edges and margin lines): the region moves.
      {"move", client(20, 15), {8, 4}, {12, 11, 32, 21}},
      // The right edge: only it follows.
      {"right edge", client(32, 15), {12, 0}, {12, 11, 35, 21}},
      // The top-left corner: both edges.
      {"top-left corner", client(12, 11), {-8, -4}, {10, 10, 35, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTest::mousePress(vp, Qt::LeftButton, {}, c.press);
    // Two moves, halfway and then full, give the tool an intermediate drag step the way a real
    // drag does.
    QTest::mouseMove(vp, c.press + c.by / 2);
    QTest::mouseMove(vp, c.press + c.by);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, c.press + c.by);
    EXPECT_EQ(tool->Region.Region, c.want);
  }
  // Escape during a drag puts everything back.
  const TRegionState before = tool->Region;
  QTest::mousePress(vp, Qt::LeftButton, {}, client(20, 15));
  QTest::mouseMove(vp, client(40, 30));
  EXPECT_NE(tool->Region, before);
  QTest::keyClick(vp, Qt::Key_Escape);
  EXPECT_EQ(tool->Region, before);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, client(40, 30));
  EXPECT_EQ(tool->Region, before);
  // Dragging past the bitmap's right edge keeps the size, flush with it.
  const int bw = d->Bitmap().Width;
  QTest::mousePress(vp, Qt::LeftButton, {}, client(20, 15));
  QTest::mouseMove(vp, client(20 + bw, 15));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, client(20 + bw, 15));
  EXPECT_EQ(tool->Region.Region.Right, bw);
  EXPECT_EQ(tool->Region.Region.Width(), before.Region.Width());
}

TEST_F(WindowTest, PickToolTakesThePixelUnderTheMouseAndEscapeRestores) {
  TDesigner* d = W->Designer();
  d->resize(700, 500);
  TZRKStyleBitmap bmp;
  // A 6 by 4 bitmap, filled with opaque black.
  bmp.Resize(6, 4, 0xFF000000);
  bmp.Row(1)[1] = 0xFF112233;  // straight BGRA: red 11, green 22, blue 33
  bmp.Row(1)[2] = 0x80445566;  // half transparent
  d->SetBitmap(bmp);
  d->SetZoom(16);  // no magnifier at this zoom
  auto* tool = d->AttachTool<TPickColorTool>();
  int changes = 0;
  tool->OnChange = [&] { ++changes; };
  QWidget* vp = d->viewport();
  // Points land at the centre of a bitmap pixel: 16 per pixel at this zoom, plus 8 for half a
  // pixel.
  const auto at = [&](int x, int y) {
    const QRect b = d->BmpRect();
    return QPoint(b.left() + x * 16 + 8, b.top() + y * 16 + 8);
  };
  QTest::mousePress(vp, Qt::LeftButton, {}, at(1, 1));
  EXPECT_TRUE(tool->Picking());
  // Color holds red in the low byte and no alpha, so red 11, green 22, blue 33 reads 0x332211.
  // Alpha is kept apart.
  EXPECT_EQ(tool->Color, 0x332211u);
  EXPECT_EQ(tool->Alpha, 255);
  QTest::mouseMove(vp, at(2, 1));
  EXPECT_EQ(tool->Color, 0x665544u);
  EXPECT_EQ(tool->Alpha, 0x80);
  const int seen = changes;
  // x = -3 lies left of the bitmap, so neither Color nor the OnChange count moves.
  QTest::mouseMove(vp, at(-3, 1));  // off the bitmap: nothing changes
  EXPECT_EQ(tool->Color, 0x665544u);
  EXPECT_EQ(changes, seen);
  // Escape restores what Color and Alpha held before the press. Here that is 0 and 255, since
  // nothing had been picked yet.
  QTest::keyClick(vp, Qt::Key_Escape);
  EXPECT_EQ(tool->Color, 0u);
  EXPECT_EQ(tool->Alpha, 255);
  EXPECT_FALSE(tool->Picking());
  EXPECT_FALSE(tool->Magnifier());

  // Below zoom 16 a held button opens the magnifier; releasing closes it and
  // keeps the pick.
  d->SetZoom(2);
  const QRect b = d->BmpRect();
  // At zoom 2, the centre of pixel (1, 1) is left + 1*2 + 1 and top + 1*2 + 1.
  const QPoint p(b.left() + 1 * 2 + 1, b.top() + 1 * 2 + 1);
  QTest::mousePress(vp, Qt::LeftButton, {}, p);
  // The magnifier opens only once the button has been held, so the test waits first.
  QTest::qWait(250);
  EXPECT_TRUE(tool->Magnifier());
  QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
  QApplication::processEvents();
  EXPECT_FALSE(tool->Magnifier());
  // The pick made while the magnifier was open is kept: pixel (1, 1) again.
  EXPECT_EQ(tool->Color, 0x332211u);
}

TEST_F(WindowTest, LayersRoundTripThroughTheSystemClipboard) {
  TLayerView* from = Layers("SiteBack", "Normal");
  ASSERT_TRUE(from);
  const int n = from->ElemState().LayerCount();
  ASSERT_GT(n, 0);
  // Copy and Paste act on the focused list. Processing events lets the focus change arrive before
  // the command.
  from->setFocus();
  QApplication::processEvents();
  from->SelectAll();
  W->Clipboard().Copy();
  const QMimeData* md = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(md);
  const QStringList formats = md->formats();
  EXPECT_TRUE(formats.contains("application/x-zrktavrin-styleeditor-layers"))
      << formats.join(",").toStdString();

  // The pasted layers are appended after the Floating state's existing ones.
  TLayerView* to = Layers("SiteBack", "Floating");
  ASSERT_TRUE(to);
  TZRKElemState& target = to->ElemState();
  const int before = target.LayerCount();
  to->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(W->Clipboard().CanPaste());
  W->Clipboard().Paste();
  ASSERT_EQ(target.LayerCount(), before + n);
  // Comparing type texts pair by pair shows the pasted layers keep the source's order.
  TLayerView* again = Layers("SiteBack", "Normal");
  for (int i = 0; i < n; ++i)
    EXPECT_EQ(target.Layers(before + i)->LayerClass().LayerTypeText(),
              again->ElemState().Layers(i)->LayerClass().LayerTypeText());
  EXPECT_TRUE(W->Document().IsModified());

  // One colour layer also goes as its colour text; pure red reads "$000000FF"
  // reversed to FF first.
  to = Layers("SiteBack", "Floating");
  to->setFocus();
  to->NewLayer(TZRKColorLayer::Class);
  auto* red = dynamic_cast<TZRKColorLayer*>(to->ElemState().Last());
  ASSERT_TRUE(red);
  red->Color().SetAsString(XmlColorFormat, u"$000000FF");
  // The colour was set on the model directly, so the document is marked modified by hand.
  W->Document().MarkModified();
  // With identifiers off, the copied text is the numeric form.
  W->Options().UseColorIdents = false;
  to->SelectIds({red->Id()});
  W->Clipboard().Copy();
  EXPECT_EQ(QApplication::clipboard()->text(), "$00FF0000");

  // A malformed document from another program is refused with a message.
  auto* junk = new QMimeData;
  junk->setData("application/x-zrktavrin-styleeditor-layers", "<Layers><Layer type=");
  QApplication::clipboard()->setMimeData(junk);
  const int count = to->ElemState().LayerCount();
  QString error;
  Modal.Next([&](QWidget* m) {
    error = BoxText(m);
    Click(m, QMessageBox::Ok);
  });
  // The paste fails to parse and shows a message box, and the layer count stays the same.
  W->Clipboard().Paste();
  WaitAnswered();
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(to->ElemState().LayerCount(), count);
}

TEST_F(WindowTest, DroppingOnAnItemsHalvesReordersTheLayers) {
  TLayerView* v = Layers("SiteBack", "Normal");
  ASSERT_TRUE(v);
  while (v->ElemState().LayerCount() < 3) v->NewLayer(TZRKColorLayer::Class);
  v = W->LayerViewFrame();
  TZRKElemState& st = v->ElemState();
  const int n = st.LayerCount();
  const int bottomId = st.First()->Id();  // the list shows the last-drawn layer first
  const QRect top = v->visualItemRect(v->item(0));
  // The bottom item dropped on the upper half of the top item: drawn last.
  v->DropAt(n - 1, top.center() - QPoint(0, top.height() / 4));
  EXPECT_EQ(st.Last()->Id(), bottomId);
  // Dropped back on the lower half of the (new) bottom item: drawn first.
  const QRect bottom = v->visualItemRect(v->item(n - 1));
  v->DropAt(0, bottom.center() + QPoint(0, bottom.height() / 4));
  EXPECT_EQ(st.First()->Id(), bottomId);
  EXPECT_TRUE(W->Document().IsModified());
}

TEST_F(WindowTest, ThePreviewIsPaintedWithTheEditedStyleAfterEveryEdit) {
  QWidget* preview = SiteWidget(W->PreviewSite());
  // Counts pure-red pixels rendered over white, ignoring alpha by masking off the top byte.
  auto redPixels = [&] {
    QImage img(preview->size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    preview->render(&img);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    return n;
  };
  const int before = redPixels();
  // A red colour layer drawn last in every state of the panels' captions.
  W->SelectElements({"Panel"});
  // Rows without a layer list are skipped, and only states that show one are counted.
  int states = 0;
  for (int r = 0; r < W->Inspector()->ItemCount(); ++r) {
    W->Inspector()->SetActiveRow(r);
    TLayerView* v = W->LayerViewFrame();
    if (!v) continue;
    ++states;
    v->NewLayer(TZRKColorLayer::Class);
    auto* red = dynamic_cast<TZRKColorLayer*>(v->ElemState().Last());
    ASSERT_TRUE(red);
    red->Color().SetAsString(XmlColorFormat, u"$000000FF");
  }
  ASSERT_GT(states, 0);
  W->Document().MarkModified();
  const int after = redPixels();
  // The margin asks for at least four rows' worth of the preview's width in added red pixels.
  EXPECT_GT(after, before + preview->width() * 4) << before << " -> " << after;
}

TEST_F(WindowTest, PreviewDpiScalesTheFontAndTracesIntoTheDebugLog) {
  QWidget* preview = SiteWidget(W->PreviewSite());
  struct Case {
    const char* action;
    int points;
    const char* caption;
  };
  // The point sizes scale a base of 8: 150% gives 12, 200% gives 16 and 100% gives 8. The last
  // case returns to 100%.
  const Case cases[] = {{"actDpi150", 12, "Dpi = 150%"},
                        {"actDpi200", 16, "Dpi = 200%"},
                        {"actDpi100", 8, "Dpi = 100%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // Trace lines are counted before each action, because each scale change must add exactly one
    // line.
    const int lines = W->LogMemo()->toPlainText().count("TZRKDockSite.ChangeScale");
    W->Action(c.action)->trigger();
    EXPECT_EQ(preview->font().pointSize(), c.points);
    EXPECT_EQ(W->Action("actDpi")->text(), c.caption);
    EXPECT_EQ(W->LogMemo()->toPlainText().count("TZRKDockSite.ChangeScale"), lines + 1);
  }
  // The hook goes with the window: tracing afterwards reaches nothing.
  W.reset();
  ostro::Trace(u"after the window");
}

TEST_F(WindowTest, FileDialogsStartInTheFilesFolderOrTheHomeFolder) {
  QString folder;
  const auto look = [&](QWidget* m) {
    auto* dlg = qobject_cast<QFileDialog*>(m);
    ASSERT_TRUE(dlg);
    folder = dlg->directory().absolutePath();
    dlg->reject();
  };
  // With no file yet, the open dialog starts in the home folder.
  Modal.Next(look);
  W->Action("actOpen")->trigger();
  WaitAnswered();
  EXPECT_EQ(folder, QDir::homePath());

  const fs::path sub = TempDir() / "styles";
  fs::create_directories(sub);
  W->FileNameHook = [&](bool) -> std::optional<std::string> { return (sub / "a.xml").string(); };
  W->Action("ActSave")->trigger();
  // Clearing the hook makes Save As show the real file dialog, which starts in the saved file's
  // folder.
  W->FileNameHook = nullptr;
  Modal.Next(look);
  W->Action("actSaveAs")->trigger();
  WaitAnswered();
  EXPECT_EQ(folder, QString::fromStdString(sub.string()));
}

TEST(NewStyleDialog, ListsTheBuiltInStylesWithTheDefaultChosen) {
  // This test uses no fixture, so it creates the application itself.
  EnsureApplication();
  TNewDialog dlg(nullptr);
  QListWidget* list = dlg.List();
  ASSERT_GE(list->count(), 6);
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  for (const char* n : {"VS2005", "VS2010", "VS2012", "VS2012Dark", "VS2012Blue", "VCLStyle"})
    EXPECT_TRUE(names.contains(n)) << n;
  ASSERT_TRUE(list->currentItem());
  EXPECT_EQ(list->currentItem()->text(), "VS2012");
  EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 50);
  QPushButton* ok = nullptr;
  for (QPushButton* b : dlg.findChildren<QPushButton*>())
    if (b->text().remove('&') == "Ok") ok = b;
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->isEnabled());
  // With no current item, Ok is disabled.
  list->clearSelection();
  list->setCurrentItem(nullptr);
  EXPECT_FALSE(ok->isEnabled());
}

}  // namespace

// The site arrangement is checked apart, where the docking framework's
// headers are included without the style model's.
std::unique_ptr<QWidget> MakeEditorWindow() {
  // A QWidget needs an existing QApplication, so the application is ensured before the window is
  // built.
  EnsureApplication();
  return std::make_unique<TMainForm>();
}
