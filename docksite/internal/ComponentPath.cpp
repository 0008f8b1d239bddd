#include "docksite/internal/ComponentPath.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include "docksite/DockPanel.h"
#include "docksite/FloatingForm.h"

namespace {

bool IsForm(QObject* c) {
  auto* w = qobject_cast<QWidget*>(c);
  return w && w->isWindow() && !qobject_cast<TZRKFloatingForm*>(w);
}

}  // namespace

QObject* ComponentOwner(QObject* component) {
  if (!component) return nullptr;
  const QVariant explicitOwner = component->property("zrkOwner");
  if (explicitOwner.isValid()) return explicitOwner.value<QObject*>();
  if (auto* panel = qobject_cast<TZRKDockPanel*>(component)) return panel->Owner();
  if (auto* w = qobject_cast<QWidget*>(component)) {
    // Whatever lies in a panel belongs where the panel does, wherever the panel
    // is shown (a floating window, a slid-out frame).
    QWidget* p = w->parentWidget();
    for (int guard = 0; p && guard < 1000; ++guard) {
      if (auto* panel = qobject_cast<TZRKDockPanel*>(p); panel && panel->Owner()) {
        p = panel->Owner();
        continue;
      }
      if (p->isWindow()) return p;
      p = p->parentWidget();
    }
    return nullptr;
  }
  return component->parent();
}

QString ComponentPath(QObject* component) {
  QString path;
  // Owner chains are short; the bound only guards against a cycle of explicit owners.
  int guard = 0;
  for (QObject* c = component; c && guard < 64; c = ComponentOwner(c), ++guard) {
    const QString name = c->objectName();
    if (name.isEmpty()) return {};
    path = path.isEmpty() ? name : name + QLatin1Char('.') + path;
    if (IsForm(c)) break;
  }
  return path;
}

QObject* FindComponentByPath(const QString& path) {
  const QStringList parts = path.split(QLatin1Char('.'));
  if (parts.isEmpty() || parts.first().isEmpty()) return nullptr;
  QObject* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (IsForm(w) && w->objectName() == parts.first()) {
      found = w;
      break;
    }
  for (int i = 1; i < parts.size() && found; ++i) {
    const QString& name = parts[i];
    QObject* next = nullptr;
    if (!name.isEmpty()) {
      // Panels may have moved away from their owner (floating forms).
      for (TZRKDockPanel* p : TZRKDockPanel::AllPanels())
        if (p->objectName() == name && ComponentOwner(p) == found) {
          next = p;
          break;
        }
      if (!next)
        for (QObject* c : found->findChildren<QObject*>(name))
          if (ComponentOwner(c) == found) {
            next = c;
            break;
          }
      // Controls in the component's panels, wherever those are shown.
      for (size_t k = 0; !next && k < TZRKDockPanel::AllPanels().size(); ++k) {
        TZRKDockPanel* p = TZRKDockPanel::AllPanels()[k];
        if (ComponentOwner(p) != found) continue;
        for (QObject* c : p->findChildren<QObject*>(name))
          if (ComponentOwner(c) == found) {
            next = c;
            break;
          }
      }
    }
    found = next;
  }
  return found;
}
