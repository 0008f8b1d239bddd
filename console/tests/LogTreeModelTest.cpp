// What the log tree's model shows: rows, nesting, cell texts and colours,
// images, hidden lines, and how new lines become rows.
#include <QSignalSpy>
#include <random>

#include "console/core/ConsoleSubtypes.h"
#include "console/core/LogTreeColumns.h"
#include "console/tests/LogTreeFixture.h"
#include "logmsg/RegionalFormats.h"

namespace {

using logtree_test::TitleMarker;

TEST_F(LogTreeFrameTest, RowsNestBelowTheirMethods) {
  Enter(u"A");
  Enter(u"B");
  Data(u"x");
  Leave(u"B");
  Leave(u"A");
  // A leave line that matches no open method goes to the top level. Each leave line sits beside
  // its enter line, not below it.
  Leave(u"C");  // no open method: top level
  Frame->Flush();
  EXPECT_EQ(Rows(), "EnterMethod=A(EnterMethod=B(x), LeaveMethod=B), LeaveMethod=A, LeaveMethod=C");
  const QModelIndex a = Model()->index(0, 0);
  EXPECT_EQ(a.data(Qt::DecorationRole).value<QIcon>().isNull(), false);
  // The tree gives enter lines image 0 and leave lines image 1, whatever the method's name.
  EXPECT_EQ(Model()->ItemFromIndex(a)->Image(), 0);
  EXPECT_EQ(Model()->ItemFromIndex(Model()->index(1, 0))->Image(), 1);
}

TEST_F(LogTreeFrameTest, NewLinesBecomeRowsInOneBlockPerPass) {
  QSignalSpy inserted(Model(), &QAbstractItemModel::rowsInserted);
  // 500 top-level lines, then M with 50 lines below it: 501 top-level rows in all.
  for (int i = 0; i < 500; ++i) Data(u"line " + ostro::U16(std::to_string(i)));
  Enter(u"M");
  for (int i = 0; i < 50; ++i) Data(u"inner");
  // Nothing is a row until the event loop comes round.
  EXPECT_EQ(Model()->rowCount(), 0);
  EXPECT_EQ(inserted.count(), 0);
  QTRY_COMPARE(Model()->rowCount(), 501);
  // The whole burst, including M's children, arrives as a single rowsInserted signal.
  EXPECT_EQ(inserted.count(), 1) << "one block of rows for the whole burst";
  EXPECT_EQ(Model()->rowCount(Model()->index(500, 0)), 50);

  // Appending below a method that already is a row is one more block.
  for (int i = 0; i < 20; ++i) Data(u"later");
  QTRY_COMPARE(Model()->rowCount(Model()->index(500, 0)), 70);
  EXPECT_EQ(inserted.count(), 2);
}

TEST_F(LogTreeFrameTest, TimeColumnShowsTheDateOnlyForOtherDays) {
  const double now = 45000.5;  // 12:00:00
  // With the fixed clock, "today" is judged against day 45000 and not against the real date.
  Model()->SetClock([now] { return now; });
  struct Case {
    const char* Name;
    double Sent, Received;
    std::u16string Time, Difference;
  };
  // The difference column shows received minus sent: 2/86400 of a day is 00:00:02, and 65/86400 is
  // 00:01:05. A message received before it was sent shows 00:00:00, not a negative time.
  const Case cases[] = {
      {"today", now, now + 2.0 / 86400, u"12:00:00", u"00:00:02"},
      {"yesterday", now - 1, now - 1 + 65.0 / 86400,
       ostro::regional::FormatDate(now - 1) + u" 12:00:00", u"00:01:05"},
      {"received before it was sent", now, now - 30.0 / 86400, u"12:00:00", u"00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TZRKLogMessage* m = Store.Data(u"timed");
    m->SetDateTimeSent(c.Sent);
    m->SetDateTimeReceived(c.Received);
    TZRKLogTreeItem* item = Frame->AddMessage(m, 2);
    EXPECT_EQ(Text(item, ltcTime), ostro::U8(c.Time));
    EXPECT_EQ(Text(item, ltcTimeDifference), ostro::U8(c.Difference));
    // The store's messages carry fixed sender fields. The process and thread ids are written as 0x
    // followed by eight hex digits.
    EXPECT_EQ(Text(item, ltcProcessId), "0x00001a2b");
    EXPECT_EQ(Text(item, ltcThreadId), "0x00000007");
    EXPECT_EQ(Text(item, ltcComputer), "HOST1");
    EXPECT_EQ(Text(item, ltcUser), "alice");
    EXPECT_EQ(Text(item, ltcApplication), "Demo");
  }
  EXPECT_EQ(Model()->headerData(ltcTimeDifference, Qt::Horizontal).toString(), "Time difference");
}

TEST_F(LogTreeFrameTest, MarkersColourAndHideLinesMessageColoursShowOtherwise) {
  // A marker styled clNone hides lines whose titles match "secret". The second marker colours its
  // matches, using the 0x00BBGGRR layout.
  View.Markers().Add(TitleMarker(u"secret", clNone));
  View.Markers().Add(TitleMarker(u"warn", 0x0000FF));  // red
  TZRKLogMessage* coloured = Store.Data(u"warn: coloured twice");
  coloured->SetBackgroundColor(0x00FF00);
  TZRKLogTreeItem* marked = Frame->AddMessage(coloured, 1);
  TZRKLogMessage* plainColoured = Store.Data(u"message colour only");
  plainColoured->SetBackgroundColor(0xFF0000);  // blue
  TZRKLogTreeItem* own = Frame->AddMessage(plainColoured, 1);
  TZRKLogMessage* none = Store.Data(u"no colour");
  none->SetBackgroundColor(clNone);
  TZRKLogTreeItem* striped = Frame->AddMessage(none, 1);
  TZRKLogTreeItem* hidden = Data(u"secret token");
  // A background colour of 0 counts as no colour, like clNone, so the row keeps the view's
  // stripes.
  TZRKLogTreeItem* black = Data(u"black");  // colour 0 means none
  Frame->Flush();

  auto background = [&](TZRKLogTreeItem* item) {
    // Backgrounds are read from column 3, which shows that the colour covers the cells and not
    // only the title.
    return Model()->IndexOf(item, 3).data(Qt::BackgroundRole).value<QBrush>().color();
  };
  // 0x0000FF is read as red (255, 0, 0). The marker's colour wins over the message's own green,
  // and the marker also makes the text white.
  EXPECT_EQ(background(marked), QColor(255, 0, 0)) << "a marker's style wins";
  EXPECT_EQ(Model()->IndexOf(marked).data(Qt::ForegroundRole).value<QBrush>().color(),
            QColor(Qt::white));
  EXPECT_EQ(background(own), QColor(0, 0, 255));
  EXPECT_FALSE(Model()->IndexOf(striped).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(Model()->IndexOf(black).data(Qt::BackgroundRole).isValid());

  EXPECT_EQ(Rows(), "warn: coloured twice, message colour only, no colour, black");
  // A hidden line still exists in the tree and can be found by its message, but it has no model
  // index and cannot be selected.
  EXPECT_EQ(Frame->FindItemByData(&hidden->Message()), hidden);
  EXPECT_FALSE(Model()->IndexOf(hidden).isValid());
  EXPECT_FALSE(Frame->SelectItem(hidden));

  // A line shown again later becomes a row in its place.
  Frame->Core().SetItemHidden(hidden, false);
  // Showing the line again inserts it back at its own place in the order, between "no colour" and
  // "black".
  EXPECT_EQ(Rows(), "warn: coloured twice, message colour only, no colour, secret token, black");
  // A changed message colour shows at once.
  QSignalSpy changed(Model(), &QAbstractItemModel::dataChanged);
  plainColoured->SetBackgroundColor(0x00FFFF);
  // After the message's colour changes, refreshing emits exactly one dataChanged, and 0x00FFFF now
  // reads as yellow (255, 255, 0).
  Frame->RefreshMessage(plainColoured);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(background(own), QColor(255, 255, 0));
}

TEST_F(LogTreeFrameTest, ImagesComeFromTheProvidersWithAPlaceholderOtherwise) {
  TZRKLogTreeItem* item = Data(u"x", 7);
  const QIcon placeholder = Model()->IndexOf(item).data(Qt::DecorationRole).value<QIcon>();
  // Without a provider, the title cell still gets a non-null placeholder icon.
  EXPECT_FALSE(placeholder.isNull());
  int asked = -1;
  QPixmap red(16, 16);
  red.fill(Qt::red);
  Frame->SetImageProvider([&](int index) {
    asked = index;
    return QIcon(red);
  });
  const QIcon icon = Model()->IndexOf(item).data(Qt::DecorationRole).value<QIcon>();
  // The provider is asked with the line's image number, 7, the number passed when the line was
  // added.
  EXPECT_EQ(asked, 7);
  EXPECT_EQ(icon.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
  EXPECT_TRUE(
      Model()->IndexOf(item).data(TZRKLogTreeModel::SecondImageRole).value<QIcon>().isNull());

  // Second images come from the bookmark provider. Setting 3 shows one, and setting -1 removes it
  // again.
  Frame->SetBookmarkImageProvider([&](int index) { return index == 3 ? QIcon(red) : QIcon(); });
  Frame->SetSecondImage(item, 3);
  EXPECT_EQ(item->SecondImage(), 3);
  EXPECT_FALSE(
      Model()->IndexOf(item).data(TZRKLogTreeModel::SecondImageRole).value<QIcon>().isNull());
  Frame->SetSecondImage(item, -1);
  EXPECT_TRUE(
      Model()->IndexOf(item).data(TZRKLogTreeModel::SecondImageRole).value<QIcon>().isNull());
  // Only the title column shows images; column 1 gets no decoration at all.
  EXPECT_TRUE(Model()->IndexOf(item, 1).data(Qt::DecorationRole).isNull());
}

TEST_F(LogTreeFrameTest, SeparatorRowsSpanTheTreeAsADottedBlueLine) {
  TZRKLogTreeItem* a = Data(u"a");
  Data(u"b");
  TZRKLogMessage* separator = Store.Data(u"~~@~~", SubtypeControl);
  // The separator is placed directly after a, ahead of b.
  TZRKLogTreeItem* line = Frame->InsertSeparator(a, separator);
  Frame->Flush();
  EXPECT_EQ(Rows(), "a, ~~@~~, b");
  const QModelIndex index = Model()->IndexOf(line);
  // A separator row gets no icon and no cell texts beyond its title, and the model marks it with
  // SeparatorRole.
  EXPECT_TRUE(index.data(TZRKLogTreeModel::SeparatorRole).toBool());
  EXPECT_TRUE(index.data(Qt::DecorationRole).isNull());
  EXPECT_TRUE(Model()->IndexOf(line, 2).data().toString().isEmpty());

  Tree()->clearSelection();
  // With nothing selected or current, no highlight paints over the line being measured.
  Tree()->setCurrentIndex({});
  const QRect rect = Tree()->visualRect(index);
  const QImage image = Tree()->viewport()->grab().toImage();
  const int dpr = static_cast<int>(image.devicePixelRatio());
  // The grab is in device pixels, so the row's logical middle is scaled by the device pixel ratio.
  const int middle = (rect.top() + rect.height() / 2) * dpr;
  int blue = 0, white = 0;
  for (int x = 0; x < image.width(); ++x) {
    const QColor pixel = image.pixelColor(x, middle);
    blue += pixel == QColor(Qt::blue);
    white += pixel == QColor(Qt::white);
  }
  // Dotted: about every other pixel blue, the others white, across the width.
  EXPECT_GT(blue, image.width() / 3);
  EXPECT_GT(white, image.width() / 3);
  // Three logical pixels above and below the middle the row is white again, so the blue line is
  // thin.
  EXPECT_EQ(image.pixelColor(image.width() - 2, middle - 3 * dpr), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(1, middle + 3 * dpr), QColor(Qt::white));
}

// The shown lines of the core, as Rows() reads them through the model.
std::string ShownLines(const TZRKLogTreeCore& tree, const TZRKLogTreeItem* parent) {
  std::string out;
  // Rows are counted through ShownChildCount and ShownChild, so this follows the core's shown
  // lines as Rows() follows the model's rows.
  for (int row = 0; row < tree.ShownChildCount(parent); ++row) {
    const TZRKLogTreeItem* child = tree.ShownChild(parent, row);
    if (row) out += ", ";
    out += ostro::U8(child->Message().Title());
    if (tree.ShownChildCount(child)) out += "(" + ShownLines(tree, child) + ")";
  }
  return out;
}

// Seeded runs of every change a tree can see, with the event loop running now
// and then; the model tester checks each reported change, and after each pass
// the rows must be the core's shown lines. The second mix seldom leaves a
// method, so lines nest deep below lines that are hidden, shown and deleted
// while new ones arrive.
TEST_F(LogTreeFrameTest, RandomChangesKeepTheModelConsistent) {
  // Titles are random numbers from 0 to 99, so this marker hides some lines as soon as they
  // arrive.
  View.Markers().Add(TitleMarker(u"7", clNone));
  View.SetAutoExpand(true);
  struct Mix {
    const char* name;
    // Of every 100 steps: data below 40, an enter below enterBelow, a leave
    // below leaveBelow.
    unsigned enterBelow, leaveBelow;
  };
  // Balanced: steps 0-39 add data, 40-51 enter and 52-63 leave. Deep: 40-61 enter and only 62-63
  // leave. In both mixes, 64-67 add a comment, 68-71 a separator, 72-77 delete, 78-83 toggle
  // hiding, 84-85 set a second image, 86-95 run the event loop, 96-98 flush and compare, and 99
  // clears.
  for (const Mix mix : {Mix{"balanced", 52, 64}, Mix{"deep", 62, 64}}) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(std::string(mix.name) + " seed " + std::to_string(seed));
      // Each seed gives the same run every time, and SCOPED_TRACE names the mix and seed of a
      // failing run.
      std::mt19937 random(seed);
      // Each run starts from an empty tree.
      Frame->ClearThis();
      auto anyLine = [&]() -> TZRKLogTreeItem* {
        const size_t count = Frame->Core().ItemCount();
        if (!count) return nullptr;
        TZRKLogTreeItem* line = Frame->Core().First();
        // anyLine walks from the first line by a random number of Next steps below the item count.
        // It returns null for an empty tree, and the select, separator and delete steps pass that
        // null on unchanged.
        for (size_t steps = random() % count; steps; --steps) line = Frame->Core().Next(line);
        return line;
      };
      for (int step = 0; step < 400; ++step) {
        const unsigned what = random() % 100;
        const std::u16string title = ostro::U16(std::to_string(random() % 100));
        if (what < 40) {
          Data(title);
        } else if (what < mix.enterBelow) {
          Enter(title);
        } else if (what < mix.leaveBelow) {
          Leave(title);
        } else if (what < 68) {
          Frame->SelectItem(anyLine());
          Frame->AddMessage(Store.Data(u"Comment=" + title, SubtypeNewComment), 1);
        } else if (what < 72) {
          Frame->InsertSeparator(anyLine(), Store.Data(u"~~@~~", SubtypeControl));
        } else if (what < 78) {
          Frame->DeleteItem(anyLine());
        } else if (what < 84) {
          if (TZRKLogTreeItem* line = anyLine()) Frame->Core().SetItemHidden(line, !line->Hidden());
        } else if (what < 86) {
          if (TZRKLogTreeItem* line = anyLine()) Frame->SetSecondImage(line, random() % 3);
        } else if (what < 96) {
          QApplication::processEvents();
        } else if (what < 99) {
          Frame->Flush();
          // Flushing first means no line is still waiting to become a row, so the model and the
          // core must agree exactly.
          ASSERT_EQ(Rows(), ShownLines(Frame->Core(), Frame->Core().Root()));
        } else {
          Frame->ClearThis();
        }
      }
      Frame->Flush();
      ASSERT_EQ(Rows(), ShownLines(Frame->Core(), Frame->Core().Root()));
      // CheckSanity is called after the final comparison of each run.
      Frame->Core().CheckSanity();
    }
  }
}

}  // namespace
