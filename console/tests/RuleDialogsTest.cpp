// The filter and view dialogs, and the views commands that use them.
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include "console/ConsoleCommands.h"
#include "console/forms/FilterDialog.h"
#include "console/forms/ViewDialog.h"
#include "console/tests/MainWindowFixture.h"
#include "views/Filter.h"
#include "views/FilterController.h"
#include "views/LogColoredMarker.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/MTreeItem.h"
#include "views/MarkerList.h"
#include "views/ViewCategory.h"

using namespace console_test;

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

TEST(FilterDialog, ListsEverySubtypeIncludingThoseNoViewerShows) {
  std::vector<ostro::Guid> listed;
  for (const auto& e : FilterSubtypes()) listed.push_back(e.SubType);
  for (const ostro::Guid* g :
       {&SubtypeError, &SubtypeFatal, &SubtypeControl, &SubtypeComment, &SubtypeString})
    EXPECT_NE(std::find(listed.begin(), listed.end(), *g), listed.end());
}

TEST(FilterDialog, OpeningAndConfirmingKeepsTheChainEvenWithValuesItDoesNotList) {
  EnsureApplication();
  TZRKFilterController chain;
  chain.Add(u"AppName", cmpContains, std::u16string_view(u"Demo x"));
  chain.Add(jmtAND);
  chain.Add(u"ProcessId", cmpGreater, int32_t{12});
  chain.Add(jmtOR);
  const ostro::Guid unknown = ostro::Guid::FromString(u"{11111111-2222-3333-4444-555555555555}");
  chain.Add(u"MessageSubType", cmpEqual, unknown);
  chain.Add(jmtAND);
  chain.Add(u"DateTimeSent", cmpLess, 46000.25);
  chain.Add(jmtOR);
  const std::u16string before = chain.AsString();

  TZRKFilterDialog dialog(chain);
  ASSERT_EQ(dialog.RowCount(), 4);
  // Every row but the last shows its join word.
  EXPECT_FALSE(dialog.JoinBox(0)->isHidden());
  EXPECT_FALSE(dialog.JoinBox(2)->isHidden());
  EXPECT_TRUE(dialog.JoinBox(3)->isHidden());
  EXPECT_EQ(dialog.FieldBox(0)->currentText(), QStringLiteral("App name"));
  EXPECT_EQ(dialog.OperationBox(1)->currentText(), QStringLiteral("Greater"));
  dialog.accept();
  EXPECT_EQ(chain.AsString(), before);
}

TEST(FilterDialog, RowsAreAddedAtTheEndAndTheLastIsDeleted) {
  EnsureApplication();
  TZRKFilterController chain;
  TZRKFilterDialog dialog(chain);
  dialog.AddRow();
  dialog.AddRow();
  dialog.AddRow();
  EXPECT_FALSE(dialog.JoinBox(1)->isHidden());
  EXPECT_TRUE(dialog.JoinBox(2)->isHidden());
  dialog.FieldBox(0)->setCurrentIndex(dialog.FieldBox(0)->findData(QStringLiteral("Title")));
  dialog.ValueText(0)->setText(QStringLiteral("boom"));
  dialog.JoinBox(0)->setCurrentIndex(1);
  dialog.DeleteRow();
  EXPECT_EQ(dialog.RowCount(), 2);
  EXPECT_TRUE(dialog.JoinBox(1)->isHidden());
  dialog.accept();
  ASSERT_EQ(chain.Count(), 4);
  auto* first = dynamic_cast<TZRKFilter*>(chain.GetItem(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Field(), u"Title");
  EXPECT_EQ(first->GetValueAsString(), u"boom");
}

namespace {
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
    TZRKViewDialog dialog(*view, tree);
    dialog.EditChain = [](TZRKFilterController& chain) {
      chain.Add(u"Title", cmpContains, std::u16string_view(u"x"));
      chain.Add(jmtOR);
      return true;
    };
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("View Mine"));
    dialog.ConfigureMarker(0);
    dialog.Markers()->item(0, 0)->setCheckState(Qt::Checked);
    dialog.DeleteMarker(0);
    dialog.AddMarker();
    dialog.NameBox()->setText(QStringLiteral("Changed"));
    dialog.reject();
  }
  EXPECT_EQ(view->Name(), u"Mine");
  ASSERT_EQ(view->Markers().Count(), 1);
  EXPECT_EQ(view->Markers().GetMarker(0), original);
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
  dialog.ConfigureFilters();
  dialog.AddMarker();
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
  const int frames = Window->LogTrees().Count();
  const size_t items = Window->ViewsTree().ItemCount();
  Window->Commands().Ask().View = [](TZRKLogView&) { return false; };
  Window->Commands().NewView();
  EXPECT_EQ(Window->LogTrees().Count(), frames);
  EXPECT_EQ(Window->ViewsTree().ItemCount(), items);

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
  Window->Commands().CloseAllViews();
  EXPECT_EQ(Window->LogTrees().Count(), 1);
}
