// The two report windows: what they show of a small log.
#include <QAbstractItemModel>
#include <QChart>
#include <QLineSeries>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeView>

#include "console/reports/DurationReportForm.h"
#include "console/reports/WatchGraphForm.h"
#include "console/tests/MainWindowFixture.h"
#include "logmsg/Subtypes.h"

using namespace console_test;

namespace {
// Owns the messages; Add returns a pointer that stays valid while List lives. Sent times are day
// numbers: seconds become a fraction of a day added to 46000.5. For example, 61 s gives 46000.5 +
// 61/86400, about 46000.500706.
struct Log {
  std::vector<std::unique_ptr<TZRKLogMessage>> List;
  const TZRKLogMessage* Add(const char16_t* title, double seconds,
                            const ostro::Guid& subtype = SubtypeNumber) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetTitle(title);
    m->SetDateTimeSent(46000.5 + seconds / 86400.0);
    m->MessageSubType().SetAsGUID(subtype);
    List.push_back(std::move(m));
    return List.back().get();
  }
};
}  // namespace

// B is entered inside A, then A is left while B is still open; the report lists that as its one
// error.
TEST(ReportForms, TheDurationReportShowsTheCallsUnderApplicationAndTheErrorsBelow) {
  EnsureApplication();
  Log log;
  log.Add(u"EnterMethod=A", 0);
  log.Add(u"EnterMethod=B", 1);
  log.Add(u"LeaveMethod=A", 2);
  TZRKDurationReportForm form(BuildDurationReport(log.List));
  QAbstractItemModel* model = form.Tree()->model();
  ASSERT_EQ(model->rowCount({}), 1);
  const QModelIndex root = model->index(0, 0, {});
  EXPECT_EQ(model->data(root).toString(), QStringLiteral("Application"));
  EXPECT_EQ(model->data(model->index(0, 1, {})).toString(), QString());  // no start for the root
  const QModelIndex a = model->index(0, 0, root);
  EXPECT_EQ(model->data(a).toString(), QStringLiteral("A"));
  EXPECT_EQ(model->parent(a), root);
  const QModelIndex b = model->index(0, 0, a);
  EXPECT_EQ(model->data(b).toString(), QStringLiteral("B"));
  EXPECT_EQ(model->parent(b), a);
  // Column 3 of B's row holds its duration, one second.
  EXPECT_EQ(model->data(model->index(0, 3, a)).toString(), QStringLiteral("00:00:01"));
  EXPECT_EQ(model->data(model->index(0, 2, root)).toString(), QString());  // A has no finish
  EXPECT_EQ(form.Errors()->toPlainText().trimmed(),
            QStringLiteral("Invalid Enter/Leave Method sequence: Enter B / Leave A"));
}

// w gets the value 1 at 0 s, then 2 and 5 at 3 s; v gets 7 at 61 s; s is a string watch.
TEST(ReportForms, TheWatchGraphDrawsOnlyWhatAddPutsInAndFollowsTheResolution) {
  EnsureApplication();
  Log log;
  log.Add(u"w=1", 0);
  log.Add(u"s=text", 0, SubtypeString);
  log.Add(u"w=2", 3);
  log.Add(u"w=5", 3);
  log.Add(u"v=7", 61);
  std::vector<const TZRKLogMessage*> history;
  for (auto& m : log.List) history.push_back(m.get());
  TZRKWatchGraphForm form(history);
  ASSERT_EQ(form.Watches()->count(), 2);  // w and v; the string watch is not listed
  EXPECT_EQ(form.Watches()->item(0)->text(), QStringLiteral("w"));
  // Watches start unchecked, and the chart has no series until Add.
  EXPECT_EQ(form.Watches()->item(0)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(form.Chart()->series().isEmpty());

  form.Watches()->setCurrentRow(0);
  // Add draws the watch of the current row and checks its item; Remove later undoes both.
  form.Add();
  form.Add();  // a checked watch is not added twice
  ASSERT_EQ(form.Chart()->series().size(), 1);
  auto* series = static_cast<QLineSeries*>(form.Chart()->series().first());
  EXPECT_EQ(series->name(), QStringLiteral("w"));
  QList<double> ys;
  for (const QPointF& p : series->points()) ys << p.y();
  // At the default resolution the series holds four points; of the two values sent at 3 s, only
  // the later one, 5, appears.
  EXPECT_EQ(ys, (QList<double>{1, 1, 1, 5}));
  EXPECT_EQ(series->pen().width(), 2);

  // At minute resolution all of w's messages, from 0 s to 3 s, fall into one point.
  form.SetResolution(TZRKGraphResolution::Minutes);
  series = static_cast<QLineSeries*>(form.Chart()->series().first());
  EXPECT_EQ(series->points().size(), 1);

  // Remove takes the series away and unchecks the watch.
  form.Remove();
  EXPECT_TRUE(form.Chart()->series().isEmpty());
  EXPECT_EQ(form.Watches()->item(0)->checkState(), Qt::Unchecked);
}
