// Layers edited in the window: reordering through real drag and drop events
// on the layer list (what the list's own drags carry is taken, anything else
// refused), and edits that keep the preview's other pictures cached.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <memory>
#include <vector>

#include "dockstyles/core/DockStyles.h"
#include "styleeditor/Designer.h"
#include "styleeditor/EditorSites.h"
#include "styleeditor/LayerView.h"
#include "styleeditor/MainForm.h"
#include "styleeditor/core/LayerClipboard.h"
#include "styleeditor/tests/WindowTesting.h"

using namespace ostro::styleeditor;
using namespace ostro::styleeditor::windowtests;

namespace {

class LayerEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    W = std::make_unique<TMainForm>();
    W->resize(1200, 800);
    W->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W.get()));
  }
  void TearDown() override {
    if (W) {
      W->AskSaveHook = [] { return TAnswer::No; };
      W->close();
    }
    W.reset();
  }

  // The layers of one state of an element, in the Details panel.
  TLayerView* Layers(const QString& elem, const QString& state) {
    W->SelectElements({elem});
    for (int i = 0; i < W->Inspector()->ItemCount(); ++i)
      if (W->Inspector()->Item(i)->Name() == state) W->Inspector()->SetActiveRow(i);
    return W->LayerViewFrame();
  }
  // Layer ids in drawing order.
  static std::vector<int> Order(const TZRKElemState& s) {
    std::vector<int> ids;
    for (int i = 0; i < s.LayerCount(); ++i) ids.push_back(s.Layers(i)->Id());
    return ids;
  }
  // A point on the upper or lower half of a list item.
  static QPoint Half(TLayerView* v, int item, bool upper) {
    const QRect r = v->visualItemRect(v->item(item));
    return r.center() + QPoint(0, (upper ? -1 : 1) * r.height() / 4);
  }
  // A drag carrying data entering the list, moving to p and dropped there,
  // as the platform delivers it; answers whether the list took the drag in.
  static bool DragAndDrop(TLayerView* v, const QMimeData* data, QPoint p) {
    QWidget* vp = v->viewport();
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(p, actions, data, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &enter);
    QDragMoveEvent move(p, actions, data, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &move);
    QDropEvent drop(p, actions, data, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &drop);
    return enter.isAccepted() && move.isAccepted() && drop.isAccepted();
  }

  std::unique_ptr<TMainForm> W;
};

TEST_F(LayerEdits, DropEventsOnItemHalvesReorderTheLayers) {
  TLayerView* v = Layers("SiteBack", "Normal");
  ASSERT_TRUE(v);
  while (v->ElemState().LayerCount() < 4) v->NewLayer(TZRKColorLayer::Class);
  v = W->LayerViewFrame();
  TZRKElemState& st = v->ElemState();
  const std::vector<int> start = Order(st);  // a b c d drawn in that order
  const int a = start[0], b = start[1], c = start[2], d = start[3];
  // The list shows d c b a (last drawn first).
  struct TCase {
    const char* What;
    int Dragged;  // list index
    int Target;   // list index
    bool Upper;
    std::vector<int> Want;  // drawing order afterwards
  };
  const TCase cases[] = {
      {"bottom item on the upper half of the top item", 3, 0, true, {b, c, d, a}},
      {"back: top item on the lower half of the bottom item", 0, 3, false, {a, b, c, d}},
      {"top item on the upper half of the item below it", 0, 1, true, {a, b, c, d}},
      {"top item on the lower half of the item below it", 0, 1, false, {a, b, d, c}},
      {"an item on its own lower half", 2, 2, false, {a, b, d, c}},
      {"bottom item on the lower half of the item above it", 3, 2, false, {a, b, d, c}},
      {"bottom item on the upper half of the item above it", 3, 2, true, {b, a, d, c}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.What);
    v = W->LayerViewFrame();
    std::unique_ptr<QMimeData> data(v->DragData(v->item(k.Dragged)->data(Qt::UserRole).toInt()));
    EXPECT_TRUE(DragAndDrop(v, data.get(), Half(v, k.Target, k.Upper)));
    EXPECT_EQ(Order(st), k.Want);
    // The list follows the state, last drawn first.
    ASSERT_EQ(v->count(), st.LayerCount());
    for (int i = 0; i < v->count(); ++i)
      EXPECT_EQ(v->item(i)->data(Qt::UserRole).toInt(), k.Want[k.Want.size() - 1 - i]);
  }
  EXPECT_TRUE(W->Document().IsModified());
  // What the list's own drag of its items carries names the pressed item.
  v->setCurrentItem(v->item(1));
  std::unique_ptr<QMimeData> own(v->mimeData({v->item(0), v->item(1)}));
  ASSERT_TRUE(own);
  EXPECT_EQ(v->DraggedItem(own.get()), 1);
}

TEST_F(LayerEdits, DropsOfForeignOrMalformedDataAreRefused) {
  TLayerView* v = Layers("SiteBack", "Normal");
  ASSERT_TRUE(v);
  while (v->ElemState().LayerCount() < 3) v->NewLayer(TZRKColorLayer::Class);
  v = W->LayerViewFrame();
  TZRKElemState& st = v->ElemState();
  const std::vector<int> before = Order(st);
  const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
  std::unique_ptr<QMimeData> ownData(v->DragData(st.First()->Id()));
  const QByteArray own = ownData->data(kLayerDragMime);
  const QList<QByteArray> parts = own.split(' ');
  ASSERT_EQ(parts.size(), 3);
  struct TCase {
    const char* What;
    const char* Format;
    QByteArray Bytes;
  };
  const TCase cases[] = {
      {"plain text", "text/plain", "1"},
      {"the clipboard's layers document", kLayersMime,
       "<Layers><Layer LayerType=\"Color\"/></Layers>"},
      {"another list's drag", kLayerDragMime,
       pid + ' ' + QByteArray::number(parts[1].toInt() + 1) + ' ' + parts[2]},
      {"another program's drag", kLayerDragMime,
       QByteArray::number(pid.toLongLong() + 1) + ' ' + parts[1] + ' ' + parts[2]},
      {"a layer that is not in the list", kLayerDragMime, pid + ' ' + parts[1] + " 999999"},
      {"no layer", kLayerDragMime, pid + ' ' + parts[1]},
      {"words", kLayerDragMime, "move the first layer"},
      {"empty", kLayerDragMime, ""},
      {"signs and spaces", kLayerDragMime, pid + "  " + parts[1] + " -" + parts[2]},
      {"overlong", kLayerDragMime, pid + ' ' + parts[1] + ' ' + QByteArray(100, '0') + parts[2]},
  };
  const QPoint on = Half(v, 0, true);
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.What);
    QMimeData data;
    data.setData(k.Format, k.Bytes);
    EXPECT_EQ(v->DraggedItem(&data), -1);
    EXPECT_FALSE(DragAndDrop(v, &data, on));
    EXPECT_EQ(Order(st), before);
  }
  // The same point takes the list's own data.
  EXPECT_TRUE(DragAndDrop(v, ownData.get(), on));
  EXPECT_EQ(st.Last()->Id(), before.front());
}

// A drag step in the designer drops the edited state's pictures alone: the
// preview's other states still come from the cache in the next repaint.
TEST_F(LayerEdits, ARegionDragKeepsTheOtherPreviewPicturesCached) {
  QWidget* preview = SiteWidget(W->PreviewSite());
  QImage img(preview->size(), QImage::Format_ARGB32_Premultiplied);
  auto paint = [&] {
    QPainter p(&img);
    preview->render(&p);
  };
  // A new tile layer on the panels' background, selected: the designer's
  // region tool edits it.
  TLayerView* v = Layers("PanelZone", "Background");
  ASSERT_TRUE(v);
  v->NewLayer(TZRKTileLayer::Class);
  v = W->LayerViewFrame();
  TZRKElemState& edited = v->ElemState();
  auto* tile = dynamic_cast<TZRKTileLayer*>(edited.Last());
  ASSERT_TRUE(tile);
  auto* tool = dynamic_cast<TRegionTool*>(W->Designer()->Tool());
  ASSERT_TRUE(tool);
  TBitmapCache& cache = DockStyles().Cache();
  paint();
  paint();
  std::vector<int> cached;
  for (int e = 0; e < W->Document().Elems().ElemCount(); ++e)
    for (TZRKElemState* s : W->Document().Elems().Elem(e)->States())
      if (s != &edited && cache.Holds(s->Id())) cached.push_back(s->Id());
  ASSERT_GT(cached.size(), 5u);
  // A drag step of the region tool, as the designer makes it.
  tool->Region.Region = {0, 0, 1, 1};
  tool->Changed();
  EXPECT_EQ(tile->Region().Left(), 0);
  EXPECT_EQ(tile->Region().Right(), 1);
  EXPECT_FALSE(cache.Holds(edited.Id()));
  for (int id : cached) EXPECT_TRUE(cache.Holds(id)) << "state " << id << " was dropped";
  const TZRKCacheStats before = cache.Stats();
  paint();
  const TZRKCacheStats after = cache.Stats();
  EXPECT_GT(after.Hits - before.Hits, 5);
  EXPECT_LE(after.Redraws - before.Redraws, 1);
  EXPECT_TRUE(W->Document().IsModified());
}

}  // namespace
