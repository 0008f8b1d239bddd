// Long seeded runs of what a user can do to an arrangement, checking after
// every step that the tree is sound, and now and then that the layout written
// reads back to the same document.
#include <random>

#include "docksite/internal/DockDrag.h"
#include "docksite/tests/DockFixture.h"

class RandomOperations : public DockTest {};

TEST_F(RandomOperations, EveryStepLeavesSoundTrees) {
  std::vector<TZRKDockPanel*> panels;
  for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) panels.push_back(AddPanel(name));
  panels[5]->SetKind(TZRKPanelKind::pkDocument);
  panels[6]->SetKind(TZRKPanelKind::pkDocument);
  Show();
  for (TZRKDockPanel* p : panels) Site->DockPanel(p, nullptr, TZRKDockAlign::daRight);

  for (unsigned seed : {1u, 7u, 42u, 3u, 5u, 11u, 13u, 17u, 19u, 23u, 29u, 31u}) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 400; ++step) {
      TZRKDockPanel* p = panels[pick(static_cast<int>(panels.size()))];
      TZRKDockPanel* q = panels[pick(static_cast<int>(panels.size()))];
      TZRKDockSite* ps = p->Site();
      TZRKDockSite* qs = q->Site();
      const int op = pick(11);
      std::string what =
          std::to_string(seed) + "/" + std::to_string(step) + " op " + std::to_string(op);
      switch (op) {
        case 0:
        case 1:
        case 2:  // dock p beside or onto q
          if (qs && !qs->IsAutoHidden(q))
            qs->DockPanel(p, qs->ZoneOf(q), static_cast<TZRKDockAlign>(pick(5)));
          break;
        case 3:  // dock p at a side of the main site
          Site->DockPanel(p, nullptr, static_cast<TZRKDockAlign>(pick(4)));
          break;
        case 4:
          if (ps && !ps->IsFloating())
            ps->FloatPanel(p, QRect(40 + pick(300), 40 + pick(200), 200, 150));
          break;
        case 5:
          if (ps && ps->IsFloating()) ps->DockBack(p);
          break;
        case 6:
          if (ps && !ps->IsFloating()) ps->SetAutoHide(p, !ps->IsAutoHidden(p));
          break;
        case 7:
          if (p->PanelVisible())
            p->ClosePanel();
          else
            p->ShowPanel();
          break;
        case 8:
          if (ps && !ps->IsFloating() && !ps->IsAutoHidden(p)) ps->MaximizePanel(p);
          break;
        case 9:
          if (ps && ps->IsAutoHidden(p)) ps->SlideOut(p, false);
          break;
        case 10: {  // drag p onto a hot spot of the main site, or into the open
          const QPoint at = Site->mapToGlobal(QPoint(pick(Site->width()), pick(Site->height())));
          const auto spots = TZRKDockDrag::Spots(Site, p, at);
          // Below the form but on the screen, so a reload does not move the window.
          const QPoint open =
              Site->mapToGlobal(QPoint(300 + pick(300), Site->height() + 20 + pick(40)));
          const QPoint drop = spots.empty() || pick(4) == 0
                                  ? open
                                  : spots[pick(static_cast<int>(spots.size()))].Rect.center();
          if (ps && !ps->IsAutoHidden(p)) {
            Manager->BeginDrag(p, at);
            Manager->DragMove(drop);
            Manager->EndDrag(drop);
          }
          break;
        }
      }
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      for (TZRKDockSite* s : Manager->Sites()) {
        s->Relayout();
        ASSERT_EQ(s->CheckSanity(), "") << what;
      }
      // Each panel is in one tree at most, and the site it names holds it.
      for (TZRKDockPanel* panel : panels) {
        int places = 0;
        for (TZRKDockSite* s : Manager->Sites()) places += s->ZoneOf(panel) ? 1 : 0;
        ASSERT_LE(places, 1) << what;
        if (panel->Site()) {
          ASSERT_NE(panel->Site()->ZoneOf(panel), nullptr) << what;
        }
      }
      if (step % 25 == 24) {
        const std::string saved = Save();
        Load(saved);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (TZRKDockSite* s : Manager->Sites())
          ASSERT_EQ(s->CheckSanity(), "") << what << " reload";
        ASSERT_EQ(Save(), saved) << what;
      }
    }
  }
}
