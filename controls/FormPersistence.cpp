/*
 * Stores a window's show state and normal frame geometry, and any named extra values, under one
 * key of a shared settings file, and puts them back. Each read and write goes through InKey. InKey
 * opens the key (creating it only for writes), runs its body, then reopens whatever key the caller
 * had current, so other users of the same file keep their place. RestoreWindow reads the four
 * geometry integers and passes them, with the screens' available areas, to FitToScreens. It then
 * sizes and places the window and reapplies a maximized state.
 */
#include "controls/FormPersistence.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "foundation/IniFile.h"

namespace {

// How much of a frame's top strip must lie on a screen for it to be left
// where it is: enough to grab the caption and move it.
constexpr int kGripWidth = 80;
// A screen holds the frame when its overlap with the top strip is at least kGripWidth wide (or the
// frame's full width if that is narrower) and at least half of kGripHeight tall.
constexpr int kGripHeight = 24;

// Squared gap between two rectangles, 0 when they overlap; each axis gap runs between the nearest
// edges, using QRect's inclusive right and bottom. For a spanning x 0 to 99 and b spanning 200 to
// 299 on the same rows, dx is 101 and the result is 10201. int64_t keeps the squares from
// overflowing.
int64_t DistanceSquared(const QRect& a, const QRect& b) {
  auto gap = [](int lo1, int hi1, int lo2, int hi2) -> int64_t {
    if (hi1 < lo2) return int64_t{lo2} - hi1;
    if (hi2 < lo1) return int64_t{lo1} - hi2;
    return 0;
  };
  int64_t dx = gap(a.left(), a.right(), b.left(), b.right());
  int64_t dy = gap(a.top(), a.bottom(), b.top(), b.bottom());
  return dx * dx + dy * dy;
}

}  // namespace

TKwFormPersistence::TKwFormPersistence(TKwIniFile& ini, std::u16string key)
    : FIni(ini), FKey(std::move(key)) {}

template <typename F>
auto TKwFormPersistence::InKey(bool create, F body) const {
  // The guard is declared after current, so it is destroyed first, while its reference to current
  // is still valid. It runs however body ends, and it closes the key when the caller's path cannot
  // be reopened.
  std::u16string current = FIni.CurrentPath();
  bool open = FIni.OpenKey(FKey, create);
  struct Restore {
    TKwIniFile& ini;
    const std::u16string& path;
    ~Restore() {
      if (!ini.OpenKey(path, false)) ini.CloseKey();
    }
  } restore{FIni, current};
  // body receives whether the key is open; without create, a missing key gives false.
  return body(open);
}

void TKwFormPersistence::SaveWindow(const QWidget& window) {
  // Maximized is tested first; the codes are those that StoredState reads back.
  int state = window.isMaximized() ? 2 : window.isMinimized() ? 1 : 0;
  // The frame of the normal state, also while maximized or minimized.
  QRect normal = window.normalGeometry();
  // Falls back to the current geometry when normalGeometry is not valid.
  if (!normal.isValid()) normal = window.geometry();
  QRect frameOffset = window.frameGeometry();
  QRect client = window.geometry();
  // dx and dy are the frame border to the left of and above the client area. Subtracting them
  // stores the frame's corner, which move() expects on restore. A frame at (100, 50) with its
  // client at (108, 80) gives dx 8 and dy 30, so a normal client left of 108 is stored as 100.
  int dx = client.left() - frameOffset.left(), dy = client.top() - frameOffset.top();
  // InKey returns body's result, so write bodies return a dummy 0.
  InKey(true, [&](bool) {
    FIni.WriteInteger(u"WindowState", state);
    FIni.WriteInteger(u"Left", normal.left() - dx);
    FIni.WriteInteger(u"Top", normal.top() - dy);
    FIni.WriteInteger(u"Width", normal.width());
    FIni.WriteInteger(u"Height", normal.height());
    return 0;
  });
}

int TKwFormPersistence::StoredState() const {
  return static_cast<int>(InKey(false, [&](bool open) -> int64_t {
    if (!open) return 0;
    int64_t s = FIni.ReadInteger(u"WindowState", 0);
    // Any stored value outside 0 to 2 reads as normal.
    return s >= 0 && s <= 2 ? s : 0;
  }));
}

bool TKwFormPersistence::RestoreWindow(QWidget& window) const {
  QRect stored;
  bool found = InKey(false, [&](bool open) {
    if (!open) return false;
    // A missing value reads as INT64_MIN, which fits rejects. fits also rejects any value not
    // within a quarter of the int range, leaving room for sums of coordinates and sizes.
    const int64_t missing = INT64_MIN;
    int64_t l = FIni.ReadInteger(u"Left", missing), t = FIni.ReadInteger(u"Top", missing);
    int64_t w = FIni.ReadInteger(u"Width", missing), h = FIni.ReadInteger(u"Height", missing);
    auto fits = [](int64_t v) { return v > INT_MIN / 4 && v < INT_MAX / 4; };
    if (!fits(l) || !fits(t) || !fits(w) || !fits(h) || w <= 0 || h <= 0) return false;
    stored =
        QRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(w), static_cast<int>(h));
    return true;
  });
  if (!found) return false;
  QList<QRect> screens;
  // availableGeometry leaves out areas the desktop reserves, such as panels.
  for (QScreen* s : QGuiApplication::screens()) screens << s->availableGeometry();
  QRect frame = FitToScreens(stored, screens);
  // The minimum size wins over the screen size, so the result may end up larger than the screen.
  frame.setSize(frame.size().expandedTo(window.minimumSize()));
  window.resize(frame.size());
  window.move(frame.topLeft());  // move() places the frame, resize() sizes the client
  // Maximizing after the geometry is set keeps the stored frame as the normal geometry to return
  // to. A stored minimized state is ignored.
  if (StoredState() == 2) window.setWindowState(window.windowState() | Qt::WindowMaximized);
  return true;
}

QRect TKwFormPersistence::FitToScreens(const QRect& wanted, const QList<QRect>& screens) {
  if (screens.isEmpty()) return wanted;
  // The screen that shows most of the frame's top strip, if one shows enough
  // of it to grab; else the screen nearest to the frame.
  const QRect grip(wanted.left(), wanted.top(), wanted.width(), kGripHeight);
  // Among the screens that qualify, the one with the largest overlap with the strip wins; home
  // points into screens.
  const QRect* home = nullptr;
  int64_t bestArea = 0;
  for (const QRect& s : screens) {
    QRect on = s.intersected(grip);
    int64_t area = int64_t{on.width()} * on.height();
    if (on.width() >= std::min(kGripWidth, wanted.width()) && on.height() >= kGripHeight / 2 &&
        area > bestArea) {
      bestArea = area;
      home = &s;
    }
  }
  const bool reachable = home != nullptr;
  // Otherwise the nearest screen by squared gap is used, and the first of equal distances wins.
  // For wanted (-500, 100, 400, 300) and one screen (0, 0, 1920, 1080), the strip misses the
  // screen, so it is chosen as the nearest and the frame moves to (0, 100).
  if (!reachable) {
    int64_t best = INT64_MAX;
    for (const QRect& s : screens) {
      int64_t d = DistanceSquared(wanted, s);
      if (d < best) {
        best = d;
        home = &s;
      }
    }
  }
  QRect frame = wanted;
  // Width and height are cut to the home screen first, so the clamp ranges below never have an
  // upper bound below the lower one.
  frame.setWidth(std::min(frame.width(), home->width()));
  frame.setHeight(std::min(frame.height(), home->height()));
  if (!reachable) {
    frame.moveLeft(std::clamp(frame.left(), home->left(), home->right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), home->top(), home->bottom() + 1 - frame.height()));
  } else if (frame.top() < home->top()) {
    frame.moveTop(home->top());  // the caption must not sit above the screen
  }
  return frame;
}

void TKwFormPersistence::WriteString(std::u16string_view name, const QString& value) {
  InKey(true, [&](bool) {
    FIni.WriteString(name, value.toStdU16String());
    return 0;
  });
}

void TKwFormPersistence::WriteInteger(std::u16string_view name, int64_t value) {
  InKey(true, [&](bool) {
    FIni.WriteInteger(name, value);
    return 0;
  });
}

void TKwFormPersistence::WriteBool(std::u16string_view name, bool value) {
  InKey(true, [&](bool) {
    FIni.WriteBool(name, value);
    return 0;
  });
}

void TKwFormPersistence::WriteStrings(std::u16string_view name, const QStringList& values) {
  std::vector<std::u16string> items;
  for (const QString& v : values) items.push_back(v.toStdU16String());
  InKey(true, [&](bool) {
    FIni.WriteStrings(name, items);
    return 0;
  });
}

QString TKwFormPersistence::ReadString(std::u16string_view name,
                                       const QString& defaultValue) const {
  return InKey(false, [&](bool open) {
    // defaultValue comes back when the key or the value is missing.
    if (!open || !FIni.ValueExists(name)) return defaultValue;
    return QString::fromStdU16String(FIni.ReadString(name, defaultValue.toStdU16String()));
  });
}

int64_t TKwFormPersistence::ReadInteger(std::u16string_view name, int64_t defaultValue) const {
  return InKey(
      false, [&](bool open) { return open ? FIni.ReadInteger(name, defaultValue) : defaultValue; });
}

bool TKwFormPersistence::ReadBool(std::u16string_view name, bool defaultValue) const {
  return InKey(false,
               [&](bool open) { return open ? FIni.ReadBool(name, defaultValue) : defaultValue; });
}

QStringList TKwFormPersistence::ReadStrings(std::u16string_view name) const {
  return InKey(false, [&](bool open) {
    QStringList out;
    if (!open) return out;
    for (const std::u16string& s : FIni.ReadStrings(name)) out << QString::fromStdU16String(s);
    return out;
  });
}
