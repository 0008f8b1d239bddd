// Component ids of the layout document when the program gives none: the
// dotted path of object names from the form down.
//
// A component's owner is the panel's owner for panels, an explicit
// "zrkOwner" property when set, else the nearest window among its ancestors
// (the form it was placed on), where a control inside a panel counts as lying
// where the panel's owner does (so floating it changes nothing). The path walks from the component
// through its owners and stops after the first form (a top-level window).
#pragma once

#include <QString>

class QObject;

QObject* ComponentOwner(QObject* component);
// Empty when a component on the way has no name.
QString ComponentPath(QObject* component);
// The first part is looked up among the top-level windows, each further part
// among the components owned by the one found before; null when a part is not
// found.
QObject* FindComponentByPath(const QString& path);
