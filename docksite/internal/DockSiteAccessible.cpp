/*
 * Installs a Qt accessibility factory once per program. The factory gives each dock site and each
 * parts source a Pane interface whose children are its real child widgets followed by one child
 * per painted part. Each painted part is served by a PartInterface that holds only its owner and
 * an index and reads the part list afresh on every question, so its name, rect, role and state
 * follow the current layout. PartsWidgetInterface registers these part interfaces lazily and
 * deletes their ids when it is destroyed. A press action goes through Press to PressPart or
 * PressPaintedPart by the same index.
 */
#include "docksite/internal/DockSiteAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Reads the parts of a site or of another parts source.
std::vector<TZRKDockSitePart> PartsOf(QWidget* w) {
  // A site is tried first. TZRKPartsSource is no QObject, so other widgets can only be reached
  // through dynamic_cast.
  if (auto* site = qobject_cast<TZRKDockSite*>(w)) return site->Parts();
  if (auto* source = dynamic_cast<TZRKPartsSource*>(w)) return source->PaintedParts();
  return {};
}

void Press(QWidget* w, int index) {
  if (auto* site = qobject_cast<TZRKDockSite*>(w))
    site->PressPart(index);
  else if (auto* source = dynamic_cast<TZRKPartsSource*>(w))
    source->PressPaintedPart(index);
}

// One painted part. It reads the part afresh on every question, so it stays
// right while the site lays itself out again; a part that is gone is invalid.
class PartInterface : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  PartInterface(QWidget* owner, int index) : FOwner(owner), FIndex(index) {}

  bool isValid() const override {
    // Indices come from FParts.size() and are never negative. If a site shrinks from 5 parts to 3,
    // the interfaces at indices 3 and 4 turn invalid.
    return FOwner && FIndex < static_cast<int>(PartsOf(FOwner).size());
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return FOwner ? FOwner->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return FOwner ? QAccessible::queryAccessibleInterface(FOwner.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    const TZRKDockSitePart* p = Part();
    if (!p) return {};
    if (t == QAccessible::Name) return p->Name;
    if (t == QAccessible::Description || t == QAccessible::Help) return p->ToolTip;
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const TZRKDockSitePart* p = Part();
    if (!p || !FOwner) return {};
    // Part rects are in owner coordinates, so the top-left is mapped to the screen. A part at
    // (10,4) in a widget whose origin is at screen (200,100) reports (210,104).
    return QRect(FOwner->mapToGlobal(p->Rect.topLeft()), p->Rect.size());
  }
  QAccessible::Role role() const override {
    const TZRKDockSitePart* p = Part();
    if (!p) return QAccessible::NoRole;
    switch (p->PartKind) {
      case TZRKDockSitePart::Kind::Caption:
        return QAccessible::TitleBar;
      case TZRKDockSitePart::Kind::CaptionButton:
      case TZRKDockSitePart::Kind::TabButton:
        return QAccessible::Button;
      case TZRKDockSitePart::Kind::Tab:
      case TZRKDockSitePart::Kind::PinTab:
        return QAccessible::PageTab;
    }
    return QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    const TZRKDockSitePart* p = Part();
    // A gone owner, a hidden owner or an index past the end reports nothing but invisible.
    if (!p || !FOwner || !FOwner->isVisible()) {
      s.invisible = true;
      return s;
    }
    s.disabled = !p->Enabled;
    if (p->PartKind == TZRKDockSitePart::Kind::Tab) {
      s.selectable = true;
      s.selected = p->Selected;
    }
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    // Validity is checked again because the parts may have shrunk since the action names were
    // read.
    if (name == pressAction() && isValid()) Press(FOwner, FIndex);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // Copies the whole part list into FCache and returns a pointer into it, which stays usable only
  // until the next Part call on this interface.
  const TZRKDockSitePart* Part() const {
    if (!FOwner) return nullptr;
    FCache = PartsOf(FOwner);
    return FIndex < static_cast<int>(FCache.size()) ? &FCache[FIndex] : nullptr;
  }
  QPointer<QWidget> FOwner;
  int FIndex;
  mutable std::vector<TZRKDockSitePart> FCache;
};

// A site or parts source: its child widgets first, then its painted parts.
class PartsWidgetInterface : public QAccessibleWidget {
 public:
  explicit PartsWidgetInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Pane) {}
  ~PartsWidgetInterface() override {
    for (QAccessible::Id id : FParts) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override {
    return QAccessibleWidget::childCount() + static_cast<int>(PartsOf(widget()).size());
  }
  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) return QAccessibleWidget::child(index);
    // With 2 child widgets and 3 parts, index 3 maps to part 1 and index 5 is out of range.
    const int part = index - widgets;
    if (part < 0 || part >= static_cast<int>(PartsOf(widget()).size())) return nullptr;
    // Interfaces are created for every index up to the one asked, so FParts[i] always serves part
    // i. They are never removed when parts shrink; they only report invalid.
    while (static_cast<int>(FParts.size()) <= part) {
      auto* iface = new PartInterface(widget(), static_cast<int>(FParts.size()));
      FParts.push_back(QAccessible::registerAccessibleInterface(iface));
    }
    return QAccessible::accessibleInterface(FParts[part]);
  }
  // Part children are found by registered id and offset by the widget-child count; anything else
  // falls back to the base class.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (size_t i = 0; i < FParts.size(); ++i)
      if (QAccessible::accessibleInterface(FParts[i]) == child)
        return QAccessibleWidget::childCount() + static_cast<int>(i);
    return QAccessibleWidget::indexOfChild(child);
  }
  // Takes screen coordinates. Parts are hit-tested before child widgets and in list order, so the
  // first part that contains the point wins.
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    const std::vector<TZRKDockSitePart> parts = PartsOf(widget());
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i].Rect.contains(local))
        return child(QAccessibleWidget::childCount() + static_cast<int>(i));
    return QAccessibleWidget::childAt(x, y);
  }

 private:
  mutable std::vector<QAccessible::Id> FParts;
};

// Returns null for every other widget, leaving it to Qt's own interfaces.
QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  if (!w) return nullptr;
  if (qobject_cast<TZRKDockSite*>(w) || dynamic_cast<TZRKPartsSource*>(w))
    return new PartsWidgetInterface(w);
  return nullptr;
}

}  // namespace

// The static flag makes later calls do nothing, so the factory is installed once.
void InstallDockAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}
