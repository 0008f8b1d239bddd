// A log tree filled with a realistic session: nested method calls, levels,
// coloured lines, markers (one hiding heartbeats, one colouring by a regular
// expression), a separator, a comment and a bookmark, so the frame can be
// looked at as a user sees it.
//
//   logtree-demo [--dark] [--width W] [--height H] [--live] [--header-menu]
//
// --live keeps adding a message every 200 ms, as a running producer does;
// --header-menu opens the column header's menu after a second.
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyleFactory>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "console/LogTree.h"
#include "console/core/ConsoleSubtypes.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "platform/Clock.h"
#include "views/LogColoredMarker.h"
#include "views/LogView.h"

namespace {

// The values run 0 to 7 and are the indexes the tree hands back to DemoIcon through its image
// provider.
enum Image { imgEnter, imgLeave, imgInfo, imgWarning, imgError, imgText, imgComment, imgNumber };

// Simple drawn glyphs standing in for the console's subtype icons.
QIcon DemoIcon(int index) {
  // 32 x 32 pixels at a device pixel ratio of 2 make a 16 x 16 logical icon, which is why every
  // coordinate below stays within 16.
  QPixmap pixmap(32, 32);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(1.5, 1.5, 13, 13);
  QFont font = p.font();
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  // A filled circle in the given colour with the text centred in white over it.
  auto badge = [&](const QColor& color, const QString& text) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(box);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
  };
  switch (index) {
    case imgEnter:
    case imgLeave: {
      // Enter draws a green arrow pointing right, Leave a grey arrow pointing left, with the same
      // stroke.
      const QColor color = index == imgEnter ? QColor(46, 160, 67) : QColor(130, 130, 140);
      p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPainterPath arrow;
      if (index == imgEnter) {
        arrow.moveTo(3, 8);
        arrow.lineTo(12, 8);
        arrow.moveTo(8.5, 4.5);
        arrow.lineTo(12, 8);
        arrow.lineTo(8.5, 11.5);
      } else {
        arrow.moveTo(13, 8);
        arrow.lineTo(4, 8);
        arrow.moveTo(7.5, 4.5);
        arrow.lineTo(4, 8);
        arrow.lineTo(7.5, 11.5);
      }
      p.drawPath(arrow);
      break;
    }
    case imgInfo:
      badge(QColor(45, 125, 210), "i");
      break;
    case imgWarning: {
      QPainterPath triangle;
      triangle.moveTo(8, 1.5);
      triangle.lineTo(15, 14.5);
      triangle.lineTo(1, 14.5);
      triangle.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(230, 160, 20));
      p.drawPath(triangle);
      p.setPen(Qt::white);
      p.drawText(QRectF(1, 4, 14, 11), Qt::AlignCenter, "!");
      break;
    }
    case imgError:
      badge(QColor(210, 50, 50), "\u00d7");
      break;
    case imgText:
      p.setPen(QPen(QColor(120, 120, 130), 1.2));
      p.setBrush(QColor(250, 250, 252));
      p.drawRoundedRect(QRectF(3, 1.5, 10, 13), 1.5, 1.5);
      for (double y = 5; y < 13; y += 2.5) p.drawLine(QPointF(5, y), QPointF(11, y));
      break;
    case imgComment: {
      QPainterPath bubble;
      bubble.addRoundedRect(QRectF(1.5, 2, 13, 9.5), 2.5, 2.5);
      bubble.moveTo(4, 11);
      bubble.lineTo(4, 14.5);
      bubble.lineTo(8, 11);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(150, 110, 200));
      p.drawPath(bubble.simplified());
      break;
    }
    case imgNumber:
      badge(QColor(0, 150, 150), "#");
      break;
    // Any index outside the enum gives a null icon rather than a blank pixmap.
    default:
      return {};
  }
  return QIcon(pixmap);
}

// Draws a blue flag with the number in white on its upper part, on the same 16 x 16 logical
// canvas.
QIcon BookmarkIcon(int number) {
  QPixmap pixmap(32, 32);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath flag;
  flag.moveTo(3, 1.5);
  flag.lineTo(13, 1.5);
  flag.lineTo(13, 14.5);
  flag.lineTo(8, 11);
  flag.lineTo(3, 14.5);
  flag.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 100, 220));
  p.drawPath(flag);
  QFont font = p.font();
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(3, 1, 10, 10), Qt::AlignCenter, QString::number(number));
  return QIcon(pixmap);
}

// Only these roles are set; every other role keeps the value a default QPalette has.
QPalette DarkPalette() {
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 32), text(220, 220, 225);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, QColor(40, 40, 44));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(38, 38, 41));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Light, QColor(48, 48, 52));
  p.setColor(QPalette::Midlight, QColor(60, 60, 64));
  p.setColor(QPalette::Mid, QColor(70, 70, 75));
  p.setColor(QPalette::Dark, QColor(25, 25, 27));
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Highlight, QColor(38, 110, 190));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(140, 140, 145));
  return p;
}

// The session the demo shows, as a producer would send it.
class DemoProducer {
 public:
  // The current time is taken once, and the send times are counted back from it.
  DemoProducer() : FNow(ostro::platform::NowAsDayCount()) {}

  TZRKLogMessage* Make(TZRKLogMessageType type, std::u16string title, const ostro::Guid& subtype,
                       double secondsAgo = -1) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetMessageType(type);
    m->SetTitle(std::move(title));
    m->MessageSubType().SetAsGUID(subtype);
    m->SetAppName(FApp);
    m->SetComputerName(u"build-07");
    m->SetUserName(u"mara");
    m->SetSessionName(u"Main");
    m->SetProcessId(FProcess);
    m->SetThreadId(FThread);
    // A non-negative secondsAgo moves the clock back to that many seconds before FNow; both
    // producers pass it on their first call, since FClock starts at 0.
    if (secondsAgo >= 0) FClock = FNow - secondsAgo / 86400.0;
    // Every message is 0.137 s after the one before, so after a reset to 95 seconds ago the next
    // three messages are sent 94.863, 94.726 and 94.589 s ago.
    FClock += 0.137 / 86400.0;
    m->SetDateTimeSent(FClock);
    // 0.0009 / 86.4 days is 0.9 seconds, and FStep % 5 cycles 0 to 4, so receive times trail send
    // times by 0, 0.9, 1.8, 2.7 and 3.6 s in turn.
    m->SetDateTimeReceived(FClock + (FStep++ % 5) * 0.0009 / 86.4);
    // The producer keeps ownership; the returned pointer stays valid while the producer lives,
    // because growing the vector moves the unique_ptrs but not the messages.
    FMessages.push_back(std::move(m));
    return FMessages.back().get();
  }

  // Changes the source fields only for messages made after the call.
  void SetSource(std::u16string app, uint32_t process, uint32_t thread) {
    FApp = std::move(app);
    FProcess = process;
    FThread = thread;
  }

 private:
  std::vector<std::unique_ptr<TZRKLogMessage>> FMessages;
  double FNow;
  double FClock = 0;
  int FStep = 0;
  std::u16string FApp = u"OrderService";
  uint32_t FProcess = 0x2f1c;
  uint32_t FThread = 0x2f1c;
};

class Demo {
 public:
  explicit Demo(TLogTree& tree) : FTree(tree) {}

  void Data(std::u16string title, Image image, uint32_t color = 0, double secondsAgo = -1) {
    TZRKLogMessage* m = FProducer.Make(mtDataMessage, std::move(title), SubtypeString, secondsAgo);
    m->SetBackgroundColor(color);
    // Only messages the tree accepts here are added, and only they update FLast.
    if (FTree.IsValidMessageHere(*m)) FLast = FTree.AddMessage(m, image);
  }
  void Enter(std::u16string method) {
    FTree.AddFlowMessage(FProducer.Make(mtFlowMessage, u"EnterMethod=" + method, SubtypeFlow));
  }
  // The returned item of the leave message is what the separator is later inserted after.
  TZRKLogTreeItem* Leave(std::u16string method) {
    return FTree.AddFlowMessage(
        FProducer.Make(mtFlowMessage, u"LeaveMethod=" + method, SubtypeFlow));
  }
  TZRKLogTreeItem* Last() const { return FLast; }
  DemoProducer& Producer() { return FProducer; }

 private:
  TLogTree& FTree;
  DemoProducer FProducer;
  TZRKLogTreeItem* FLast = nullptr;
};

void AddMarkers(TZRKLogView& view) {
  auto hide = std::make_unique<TZRKLogColoredMarker>();
  hide->SetName(u"Heartbeats");
  hide->SetColor(clNone);
  // The heartbeat marker has no colour and matches titles containing "heartbeat", so "heartbeat 1"
  // and "heartbeat 2" are its lines.
  hide->FilterController().Add(u"Title", cmpContains, std::u16string_view(u"heartbeat"));
  hide->FilterController().Add(jmtOR);
  view.Markers().Add(std::move(hide));
  auto slow = std::make_unique<TZRKLogColoredMarker>();
  slow->SetName(u"Slow queries");
  slow->SetColor(0x84D3FF);  // #ffd384
  // The pattern needs "took", three or more digits and " ms": "Schema check took 412 ms" and
  // "Query took 1840 ms" match, "served in 12 ms" does not.
  slow->FilterController().Add(u"Title", cmpRegExp, std::u16string_view(u"took [0-9]{3,} ms"));
  slow->FilterController().Add(jmtOR);
  view.Markers().Add(std::move(slow));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  int width = 1180, height = 560;
  bool live = false, headerMenu = false;
  const QStringList args = QApplication::arguments();
  // --dark sets the palette at once; --width and --height take the next argument, which is skipped
  // by the loop, and toInt gives 0 for a word that is not a number.
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--dark") QApplication::setPalette(DarkPalette());
    if (args[i] == "--live") live = true;
    if (args[i] == "--header-menu") headerMenu = true;
    if (args[i] == "--width" && i + 1 < args.size()) width = args[++i].toInt();
    if (args[i] == "--height" && i + 1 < args.size()) height = args[++i].toInt();
  }

  TZRKLogView view(u"All entries", true);
  AddMarkers(view);
  QWidget window;
  window.setWindowTitle("Log tree");
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tree = new TLogTree(&window);
  layout->addWidget(tree);
  tree->SetView(&view);
  tree->FillHeaderPopupMenu();
  tree->SetImageProvider(DemoIcon);
  tree->SetBookmarkImageProvider(BookmarkIcon);

  Demo demo(*tree);
  // The first message puts the clock 26 hours back; the one with 95 moves it again to 95 seconds
  // ago, so the start-up sits a day before the rest.
  demo.Data(u"Service host started (build 4.2.1871)", imgInfo, 0, 26 * 3600);
  demo.Data(u"Configuration read from /etc/orders/service.conf", imgText);
  demo.Enter(u"TOrderService.Start");
  demo.Data(u"Listening on 127.0.0.1:8040", imgInfo, 0, 95);
  demo.Enter(u"TDatabase.Connect");
  demo.Data(u"Host=db-main", imgText);
  demo.Data(u"Pool size=16", imgNumber);
  demo.Data(u"heartbeat 1", imgInfo);
  demo.Data(u"Schema check took 412 ms", imgWarning);
  demo.Leave(u"TDatabase.Connect");
  demo.Data(u"Cache warmed: 1,204 products", imgInfo);
  // The item of "Cache warmed" if the tree accepted it; otherwise whatever Data added last.
  TZRKLogTreeItem* bookmarked = demo.Last();
  demo.Leave(u"TOrderService.Start");
  demo.Data(u"heartbeat 2", imgInfo);
  demo.Enter(u"TOrderHandler.Place");
  demo.Data(u"OrderId=58213", imgNumber);
  demo.Data(u"Customer=ACME Industrial", imgText);
  demo.Data(u"Stock reserved for 3 items", imgInfo, 0x66FF9E);  // message colour (green)
  demo.Data(u"Payment gateway timed out, retrying", imgWarning);
  demo.Data(u"Payment declined: card expired", imgError, 0x8495FF);
  TZRKLogTreeItem* beforeSeparator = demo.Leave(u"TOrderHandler.Place");
  // From here on the messages come from another application, process and thread.
  demo.Producer().SetSource(u"ReportWorker", 0x31a0, 0x31a4);
  demo.Enter(u"TReportJob.Run");
  demo.Data(u"Query took 1840 ms", imgWarning);
  demo.Data(u"Rows=48211", imgNumber);
  demo.Leave(u"TReportJob.Run");
  demo.Data(u"Report mailed to finance@example.com", imgInfo);
  demo.Data(u"Disk usage at 91% on /var", imgError);

  // A separator after the failing order, a comment at the selection, a
  // bookmark: what the main window adds on the user's commands.
  DemoProducer extras;
  // The separator and comment come from a second producer, so their times are counted from 20
  // seconds ago rather than following the session.
  TZRKLogMessage* separator = extras.Make(mtControlMessage, u"~~@~~", SubtypeControl, 20);
  tree->InsertSeparator(beforeSeparator, separator);
  tree->SelectItem(bookmarked);
  tree->AddMessage(
      extras.Make(mtDataMessage, u"Comment=Cold start took longer than usual", SubtypeNewComment),
      imgComment);
  // The bookmark goes on the same item the comment was added at.
  tree->SetSecondImage(bookmarked, 1);
  tree->Flush();
  tree->Tree()->expandAll();
  // Selected again after Flush and expandAll, once the items are in the tree.
  tree->SelectItem(bookmarked);

  // tick and demo are captured by reference, which holds because both live until exec returns;
  // each tick adds one served request.
  int tick = 0;
  QTimer timer;
  if (live) {
    QObject::connect(&timer, &QTimer::timeout, [&] {
      demo.Data(u"Request " + ostro::U16(std::to_string(++tick)) + u" served in 12 ms", imgInfo);
    });
    timer.start(200);
  }

  window.resize(width, height);
  window.show();
  if (headerMenu) {
    QTimer::singleShot(1000, [tree] {
      QHeaderView* header = tree->Tree()->header();
      // The header menu's action at index 2 is triggered first, and the menu is then popped up
      // below the header, 20 pixels into section 1.
      tree->HeaderPopMenuClick(tree->HeaderPopupMenu()->actions().at(2));  // hide "Computer"
      tree->HeaderPopupMenu()->popup(
          header->mapToGlobal(QPoint(header->sectionPosition(1) + 20, header->height())));
    });
  }
  return QApplication::exec();
}
