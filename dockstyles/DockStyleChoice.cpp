/*
 * Keeps one shared style painter for the program, the dock managers that paint with it and the
 * style menus that show its choice, all held in a state that lives for the whole process.
 * ApplyDockStyle picks a style, falling back to the default, and binds the painter to it. It then
 * switches the application palette for the dark style, Repaint hands every live manager the
 * painter again, and CheckMenus resets each menu's check. The painter's OnChanged also calls
 * Repaint, so a change the painter reports reaches every manager.
 */
#include "dockstyles/DockStyleChoice.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <optional>
#include <vector>

#include "docksite/DockManager.h"
#include "dockstyles/QtStyleServices.h"
#include "dockstyles/StyleDockPainter.h"
#include "dockstyles/core/DockStyles.h"

namespace ostro::dockstyles {
namespace {

constexpr char kDarkStyle[] = "VS2012Dark";

QString Q(const std::u16string& s) {
  return QString::fromStdU16String(s);
}

// Managers and menus are guarded pointers, so a destroyed one reads as null and is erased before
// the next pass over its list.
struct TChoiceState {
  std::vector<QPointer<TZRKDockManager>> Managers;
  std::vector<QPointer<QActionGroup>> Menus;
  std::optional<QPalette> PaletteBefore;  // set while the dark palette is on
};

// Never destroyed: the style registry, destroyed at exit after it, still
// tells the application painter that its style went, which comes here.
TChoiceState& State() {
  static TChoiceState* state = new TChoiceState;
  return *state;
}

void Repaint() {
  TChoiceState& s = State();
  // Destroyed managers are dropped first, so the loop only touches live ones.
  std::erase_if(s.Managers, [](const QPointer<TZRKDockManager>& m) { return m.isNull(); });
  for (const auto& m : s.Managers) m->SetPainter(&ApplicationDockPainter());
}

void CheckMenus() {
  const QString current = CurrentDockStyleName();
  TChoiceState& s = State();
  std::erase_if(s.Menus, [](const QPointer<QActionGroup>& g) { return g.isNull(); });
  for (const auto& g : s.Menus)
    for (QAction* a : g->actions())
      a->setChecked(a->data().toString().compare(current, Qt::CaseInsensitive) == 0);
}

void SetDarkPalette(bool dark) {
  TChoiceState& s = State();
  // The palette is saved only on the first switch to dark, so applying the dark style twice never
  // saves the dark palette as the one to return to.
  if (dark && !s.PaletteBefore) {
    s.PaletteBefore = QApplication::palette();
    QApplication::setPalette(DarkDockPalette());
  } else if (!dark && s.PaletteBefore) {
    QApplication::setPalette(*s.PaletteBefore);
    s.PaletteBefore.reset();
  }
}

}  // namespace

QStringList DockStyleNames() {
  QStringList names;
  TZRKDockStyles& styles = DockStyles();
  for (int i = 0; i < styles.Count(); ++i) names << Q(styles.Style(i)->Name());
  return names;
}

QString DefaultDockStyleName() {
  return Q(DockStyles().DefaultRegSource().Name);
}

TZRKStyleDockPainter& ApplicationDockPainter() {
  // Built once, on the first call. The Qt services go in before the default style is read.
  static TZRKStyleDockPainter* painter = [] {
    InstallQtStyleServices();
    TZRKDockStyle* style = nullptr;
    try {
      style = &DockStyles().DefaultStyle();
    } catch (...) {
      // Without a default style the painter paints the built-in look.
    }
    auto* p = new TZRKStyleDockPainter(style);
    p->OnChanged = [] { Repaint(); };
    return p;
  }();
  return *painter;
}

void UseDockStyles(TZRKDockManager* manager) {
  if (!manager) return;
  TChoiceState& s = State();
  for (const auto& m : s.Managers)
    if (m == manager) return;
  s.Managers.emplace_back(manager);
  manager->SetPainter(&ApplicationDockPainter());
}

QString ApplyDockStyle(const QString& name) {
  TZRKStyleDockPainter& painter = ApplicationDockPainter();
  TZRKDockStyle* style = nullptr;
  if (!name.isEmpty()) {
    try {
      if (!DockStyles().TryGetByName(name.toStdU16String(), style)) style = nullptr;
    } catch (...) {
      style = nullptr;  // it failed to load
    }
    if (style && !style->IsValid()) style = nullptr;
  }
  // Reached for an empty name, an unknown or invalid style, or a load that threw; if the default
  // throws as well, the painter is given null.
  if (!style) {
    try {
      style = &DockStyles().DefaultStyle();
    } catch (...) {
      style = nullptr;
    }
  }
  try {
    painter.SetStyle(style);
  } catch (...) {
    // An element of the style does not read: keep the look we had.
  }
  // The test uses the style the painter now holds rather than the name asked for, so a bind that
  // threw leaves the palette matching the style kept.
  SetDarkPalette(CurrentDockStyleName().compare(kDarkStyle, Qt::CaseInsensitive) == 0);
  Repaint();
  CheckMenus();
  return CurrentDockStyleName();
}

QString CurrentDockStyleName() {
  TZRKDockStyle* style = ApplicationDockPainter().Style();
  return style ? Q(style->Name()) : QString();
}

QPalette DarkDockPalette() {
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 30), text(241, 241, 241), button(62, 62, 66),
      accent(0, 122, 204), disabled(128, 128, 128);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, QColor(37, 37, 38));
  p.setColor(QPalette::ToolTipBase, QColor(66, 66, 69));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, disabled);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, QColor(255, 80, 80));
  p.setColor(QPalette::Light, QColor(85, 85, 90));
  p.setColor(QPalette::Midlight, QColor(70, 70, 74));
  p.setColor(QPalette::Mid, QColor(63, 63, 70));
  p.setColor(QPalette::Dark, QColor(28, 28, 30));
  p.setColor(QPalette::Shadow, QColor(0, 0, 0));
  p.setColor(QPalette::Highlight, accent);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(86, 156, 214));
  p.setColor(QPalette::LinkVisited, QColor(197, 134, 192));
  // Only the disabled texts and highlight differ; every other role keeps the one colour setColor
  // gave it for all groups.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
  return p;
}

void FillDockStyleMenu(QMenu* menu, TDockStyleChosen chosen) {
  if (!menu) return;
  // The menu owns the group, so destroying the menu destroys the group and its guarded pointer in
  // the state turns null.
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  const QString current = CurrentDockStyleName();
  for (const QString& name : DockStyleNames()) {
    QAction* a = menu->addAction(name);
    a->setCheckable(true);
    a->setData(name);
    a->setChecked(name.compare(current, Qt::CaseInsensitive) == 0);
    group->addAction(a);
    // The menu is the connection's context, so the slot goes away with it; each lambda keeps its
    // own copy of the name.
    QObject::connect(a, &QAction::triggered, menu, [name, chosen] {
      try {
        const QString now = ApplyDockStyle(name);
        if (chosen) chosen(now);
      } catch (...) {
        // Nothing crosses the event loop; the style in use stays.
        CheckMenus();
      }
    });
  }
  State().Menus.emplace_back(group);
}

QMenu* CreateDockStyleMenu(const QString& title, QWidget* parent, TDockStyleChosen chosen) {
  auto* menu = new QMenu(title, parent);
  FillDockStyleMenu(menu, std::move(chosen));
  return menu;
}

}  // namespace ostro::dockstyles
