// The filter and view dialogs, and the views commands that use them.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "console/ConsoleCommands.h"
#include "console/forms/FilterDialog.h"
#include "console/forms/ViewDialog.h"
#include "console/tests/MainWindowFixture.h"
#include "controls/KwColorBox.h"
#include "controls/KwColors.h"
#include "controls/KwTreeComboBox.h"
#include "views/Filter.h"
#include "views/FilterController.h"
#include "views/LogColoredMarker.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/MTreeItem.h"
#include "views/MarkerList.h"
#include "views/ViewCategory.h"

using namespace console_test;

// A label splits the name at each capital and lower-cases every word but the first, so
// DateTimeReceived becomes Date time received.
TEST(FilterDialog, LabelsAreMadeFromTheNames) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"AppName", "App name"},
      {u"DateTimeReceived", "Date time received"},
      {u"MessageSubType", "Message sub type"},
      {u"Title", "Title"},
      {u"GreaterOrEqual", "Greater or equal"},
      {u"NotContains", "Not contains"}};
  for (auto [name, label] : cases) EXPECT_EQ(FieldLabel(name), QString::fromLatin1(label));
}

// Each of the five subtypes must be found among FilterSubtypes' entries; their order and any other
// entries are not checked.
TEST(FilterDialog, ListsEverySubtypeIncludingThoseNoViewerShows) {
  std::vector<ostro::Guid> listed;
  for (const auto& e : FilterSubtypes()) listed.push_back(e.SubType);
  for (const ostro::Guid* g :
       {&SubtypeError, &SubtypeFatal, &SubtypeControl, &SubtypeComment, &SubtypeString})
    EXPECT_NE(std::find(listed.begin(), listed.end(), *g), listed.end());
}

TEST(FilterDialog, OpeningAndConfirmingKeepsTheChainEvenWithValuesItDoesNotList) {
  EnsureApplication();
  // The chain alternates conditions and joins, each condition followed by its join; the eight
  // items here make four dialog rows.
  TZRKFilterController chain;
  chain.Add(u"AppName", cmpContains, std::u16string_view(u"Demo x"));
  chain.Add(jmtAND);
  chain.Add(u"ProcessId", cmpGreater, int32_t{12});
  chain.Add(jmtOR);
  // A subtype GUID that FilterSubtypes does not list; it must come through the dialog unchanged.
  const ostro::Guid unknown = ostro::Guid::FromString(u"{11111111-2222-3333-4444-555555555555}");
  chain.Add(u"MessageSubType", cmpEqual, unknown);
  chain.Add(jmtAND);
  chain.Add(u"DateTimeSent", cmpLess, 46000.25);
  chain.Add(jmtOR);
  // The chain's text before the dialog. Accepting without edits must give the same text back,
  // values and joins included.
  const std::u16string before = chain.AsString();

  TZRKFilterDialog dialog(chain);
  ASSERT_EQ(dialog.RowCount(), 4);
  // Every row but the last shows its join word.
  EXPECT_FALSE(dialog.JoinButton(0)->isHidden());
  EXPECT_FALSE(dialog.JoinButton(2)->isHidden());
  EXPECT_TRUE(dialog.JoinButton(3)->isHidden());
  EXPECT_EQ(dialog.FieldBox(0)->currentText(), QStringLiteral("App name"));
  // Row 1 holds the ProcessId condition, whose cmpGreater operation is shown as Greater.
  EXPECT_EQ(dialog.OperationButton(1)->text(), QStringLiteral("Greater"));
  dialog.accept();
  EXPECT_EQ(chain.AsString(), before);
}

TEST(FilterDialog, RowsAreAddedAtTheEndAndTheLastIsDeleted) {
  EnsureApplication();
  TZRKFilterController chain;
  TZRKFilterDialog dialog(chain);
  // Each AddRow appends a row at the end, and the join of the row before it becomes visible.
  dialog.AddRow();
  dialog.AddRow();
  dialog.AddRow();
  EXPECT_FALSE(dialog.JoinButton(1)->isHidden());
  EXPECT_TRUE(dialog.JoinButton(2)->isHidden());
  dialog.FieldBox(0)->setCurrentIndex(dialog.FieldBox(0)->findData(QStringLiteral("Title")));
  dialog.ValueText(0)->setText(QStringLiteral("boom"));
  dialog.JoinButton(0)->menu()->actions().at(1)->trigger();  // "AND"
  // DeleteRow removes the last row, whose join was hidden, and hides the join of the new last row.
  dialog.DeleteRow();
  EXPECT_EQ(dialog.RowCount(), 2);
  EXPECT_TRUE(dialog.JoinButton(1)->isHidden());
  dialog.accept();
  // Two rows written back give four items, each condition with its join.
  ASSERT_EQ(chain.Count(), 4);
  auto* first = dynamic_cast<TZRKFilter*>(chain.GetItem(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Field(), u"Title");
  EXPECT_EQ(first->GetValueAsString(), u"boom");
}

namespace {
// Uses the main window fixture for Open, Window, Data and Dump.
class ViewDialogTest : public MainWindowTest {};
}  // namespace

TEST_F(ViewDialogTest, CancelLeavesTheViewAndItsMarkersAsTheyWere) {
  Open();
  TZRKMTree tree;
  auto owned = std::make_unique<TZRKLogView>(u"Mine");
  TZRKLogView* view = owned.get();
  tree.Add(nullptr, std::move(owned));
  auto marker = std::make_unique<TZRKLogColoredMarker>();
  marker->SetName(u"Errors");
  marker->SetColor(0x0000FF);
  view->Markers().Add(std::move(marker));
  const TZRKLogBaseMarker* original = view->Markers().GetMarker(0);
  {
    // The dialog lives in its own scope, so the checks below also show that destroying it leaves
    // the view alone.
    TZRKViewDialog dialog(*view, tree);
    // EditChain is replaced: editing a chain adds one Title condition with its join and reports
    // success.
    dialog.EditChain = [](TZRKFilterController& chain) {
      chain.Add(u"Title", cmpContains, std::u16string_view(u"x"));
      chain.Add(jmtOR);
      return true;
    };
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("View Mine"));
    // Every kind of edit is made before the cancel: the marker's chain changed, its check box set,
    // the marker deleted, a new one added and the name changed.
    dialog.ConfigureMarker(0);
    dialog.Markers()->item(0, 0)->setCheckState(Qt::Checked);
    dialog.DeleteMarker(0);
    dialog.AddMarker();
    dialog.NameBox()->setText(QStringLiteral("Changed"));
    dialog.reject();
  }
  EXPECT_EQ(view->Name(), u"Mine");
  ASSERT_EQ(view->Markers().Count(), 1);
  // The same marker object must remain, not a copy of it.
  EXPECT_EQ(view->Markers().GetMarker(0), original);
  // Neither the check box edit nor the chain edit reached the original marker.
  EXPECT_FALSE(original->IsAnnounced());
  EXPECT_EQ(original->FilterController().Count(), 0);
}

TEST_F(ViewDialogTest, OkWritesTheSwitchesTheChainAndTheMarkersOfTheRows) {
  Open();
  TZRKMTree tree;
  TZRKMTreeItem* folder = tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"Servers"));
  auto owned = std::make_unique<TZRKLogView>(u"Mine");
  TZRKLogView* view = owned.get();
  tree.Add(nullptr, std::move(owned));
  TZRKViewDialog dialog(*view, tree);
  dialog.EditChain = [](TZRKFilterController& chain) {
    chain.Add(u"Title", cmpContains, std::u16string_view(u"x"));
    chain.Add(jmtOR);
    return true;
  };
  // Through EditChain the view's chain gets its two items, which are seen after OK.
  dialog.ConfigureFilters();
  dialog.AddMarker();
  // Column 1 of the markers table holds the name that is written to the marker.
  dialog.Markers()->item(0, 1)->setText(QStringLiteral("Slow"));
  dialog.SelectCategory(folder);
  dialog.NameBox()->setText(QStringLiteral("Renamed"));
  dialog.accept();
  EXPECT_EQ(view->Name(), u"Renamed");
  EXPECT_EQ(view->FilterController().Count(), 2);
  ASSERT_EQ(view->Markers().Count(), 1);
  EXPECT_EQ(view->Markers().GetMarker(0)->Name(), u"Slow");
  EXPECT_EQ(dialog.SelectedCategory(), folder);
}

TEST_F(ViewDialogTest, ANewViewIsShownOnOkAndLeavesNoTraceOnCancel) {
  Open();
  // Counts taken before the commands, to compare with afterwards.
  const int frames = Window->LogTrees().Count();
  const size_t items = Window->ViewsTree().ItemCount();
  // Ask().View stands in for the view dialog; returning false acts as a cancel.
  Window->Commands().Ask().View = [](TZRKLogView&) { return false; };
  Window->Commands().NewView();
  EXPECT_EQ(Window->LogTrees().Count(), frames);
  EXPECT_EQ(Window->ViewsTree().ItemCount(), items);

  // A message is shown first, so the new view's emptiness does not come from an empty log.
  Data(u"before=1");
  Window->Commands().Ask().View = [](TZRKLogView& view) {
    view.SetName(u"Fresh");
    return true;
  };
  Window->Commands().NewView();
  ASSERT_EQ(Window->LogTrees().Count(), frames + 1);
  // A new view starts empty, even with messages already shown elsewhere.
  EXPECT_EQ(Dump(frames), "");
  EXPECT_EQ(Window->CurrentView()->Name(), u"Fresh");
  // Closing every view leaves one frame.
  Window->Commands().CloseAllViews();
  EXPECT_EQ(Window->LogTrees().Count(), 1);
}

TEST_F(ViewDialogTest, MarkerColoursOfEveryKindComeBackAsTheyWere) {
  Open();
  TZRKMTree tree;
  auto owned = std::make_unique<TZRKLogView>(u"Mine");
  TZRKLogView* view = owned.get();
  tree.Add(nullptr, std::move(owned));
  // No colour, a basic colour, system colours (one the palette follows, one
  // it does not) and colours with no name at all.
  const uint32_t colors[] = {kKwNoColor, 0x0000FF,   0xFF00000F, 0xFF000001,
                             0x00123456, 0xFF0000EE, 0x80FFFFFF};
  const char* captions[] = {"None",      "Red",       "BtnFace",  "Background",
                            "$00123456", "$FF0000EE", "$80FFFFFF"};
  // Markers are added in the order of colors, so marker i pairs with colors[i] and captions[i].
  for (uint32_t c : colors) {
    auto marker = std::make_unique<TZRKLogColoredMarker>();
    marker->SetColor(c);
    view->Markers().Add(std::move(marker));
  }
  {
    TZRKViewDialog dialog(*view, tree);
    for (int i = 0; i < static_cast<int>(std::size(colors)); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(dialog.MarkerColor(i)->Color(), colors[i]);
      EXPECT_EQ(dialog.MarkerColor(i)->currentText(), QString::fromLatin1(captions[i]));
    }
    // Accepting without changes must write every colour back exactly, including the no-colour
    // value and the colours with no name.
    dialog.accept();
  }
  for (int i = 0; i < static_cast<int>(std::size(colors)); ++i)
    EXPECT_EQ(static_cast<TZRKLogColoredMarker*>(view->Markers().GetMarker(i))->Color(), colors[i]);

  // Choosing colours: a system colour from the list and a custom one.
  TZRKViewDialog dialog(*view, tree);
  TKwColorBox* first = dialog.MarkerColor(0);
  first->setCurrentIndex(first->findText(QStringLiteral("Highlight")));
  // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so the test
  // emits it to make the box take the colour.
  emit first->activated(first->currentIndex());
  TKwColorBox* second = dialog.MarkerColor(1);
  second->PickCustom = [](const QColor&) { return QColor(0x12, 0x34, 0x56); };
  // Activating the last entry goes through PickCustom, which is replaced here with fixed answers.
  emit second->activated(second->count() - 1);
  // A custom choice that is cancelled leaves the colour as it was.
  TKwColorBox* third = dialog.MarkerColor(2);
  third->PickCustom = [](const QColor&) { return std::nullopt; };
  emit third->activated(third->count() - 1);
  EXPECT_EQ(third->currentText(), QStringLiteral("BtnFace"));
  dialog.accept();
  auto color = [&](int i) {
    return static_cast<TZRKLogColoredMarker*>(view->Markers().GetMarker(i))->Color();
  };
  // Highlight comes back as 0xFF00000D. QColor(0x12, 0x34, 0x56) comes back as 0x00563412: red in
  // the low byte and blue in the third.
  EXPECT_EQ(color(0), 0xFF00000Du);
  EXPECT_EQ(color(1), 0x00563412u);
  EXPECT_EQ(color(2), 0xFF00000Fu);
}

TEST_F(ViewDialogTest, TheCategoryTreeShowsNestedCategoriesAndChoosesAnyOfThem) {
  Open();
  TZRKMTree tree;
  TZRKMTreeItem* servers = tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"Servers"));
  TZRKMTreeItem* eu = tree.Add(servers, std::make_unique<TZRKViewCategory>(u"Europe"));
  TZRKMTreeItem* north = tree.Add(eu, std::make_unique<TZRKViewCategory>(u"North"));
  tree.Add(nullptr, std::make_unique<TZRKViewCategory>(u"Clients"));
  auto owned = std::make_unique<TZRKLogView>(u"Mine");
  TZRKLogView* view = owned.get();
  // The view sits under Servers > Europe > North; Clients is a second top-level category.
  tree.Add(north, std::move(owned));

  TZRKViewDialog dialog(*view, tree);
  // The view's own category is chosen, three levels down.
  EXPECT_EQ(dialog.SelectedCategory(), north);
  EXPECT_EQ(dialog.CategoryBox()->currentText(), QStringLiteral("North"));
  QStandardItemModel* model = dialog.CategoryBox()->Items();
  ASSERT_EQ(model->rowCount(), 3);  // "(top level)", Servers, Clients
  EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("Servers"));
  // Europe is a child of Servers' item and North a child of Europe's, mirroring the category tree.
  const QModelIndex europe = model->index(0, 0, model->index(1, 0));
  EXPECT_EQ(europe.data().toString(), QStringLiteral("Europe"));
  EXPECT_EQ(model->index(0, 0, europe).data().toString(), QStringLiteral("North"));

  dialog.SelectCategory(eu);
  EXPECT_EQ(dialog.SelectedCategory(), eu);
  // A category added with the button goes under the chosen one and is chosen.
  dialog.AddCategory(QStringLiteral("South"));
  TZRKMTreeItem* south = dialog.SelectedCategory();
  ASSERT_NE(south, nullptr);
  EXPECT_EQ(south->Parent(), eu);
  EXPECT_EQ(dialog.CategoryBox()->currentText(), QStringLiteral("South"));
  // nullptr selects the top level, which is shown with its own caption.
  dialog.SelectCategory(nullptr);
  EXPECT_EQ(dialog.SelectedCategory(), nullptr);
  EXPECT_EQ(dialog.CategoryBox()->currentText(), QStringLiteral("(top level)"));
}
