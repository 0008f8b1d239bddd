/*
 * Registers system-wide hotkeys through one process-wide hub that owns the X key grabber and a
 * socket notifier on its connection. SetShortCut releases any earlier grab and asks the hub for a
 * new one, and the hub maps each grab id to a guarded pointer to its hotkey. When the grabber's
 * descriptor turns readable, Dispatch takes the pending presses and emits Pressed on each hotkey
 * that is still alive. Availability is decided once, the first time the hub is used.
 */
#include "controls/SystemHotKey.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <map>
#include <memory>

#include "controls/ShortcutCodes.h"
#include "platform/XKeyGrabber.h"

// The process's one connection for key grabs, made when the first hotkey
// needs it, and the hotkey behind each grab.
class TKwHotKeyHub {
 public:
  // Built on first use; from then on its availability and reason do not change.
  static TKwHotKeyHub& Instance() {
    static TKwHotKeyHub hub;
    return hub;
  }

  bool Available() const { return FReason.isEmpty(); }
  const QString& Reason() const { return FReason; }

  // Returns the grabber's id, nonzero on success, with owner recorded under it. On failure it
  // returns 0 and writes the reason into *error, which must not be null.
  int Grab(TKwSystemHotKey* owner, uint16_t code, QString* error) {
    if (!Available()) {
      *error = FReason;
      return 0;
    }
    std::string why;
    // E.g. 0xC052 (Ctrl+Alt+R) becomes keysym 0x72 with X modifiers 4|8.
    int id = FGrabber->Grab(KwShortCut::ToKeySym(code), KwShortCut::ToXModifiers(code), &why);
    if (!id) {
      *error = QString::fromStdString(why);
      return 0;
    }
    FOwners[id] = owner;
    return id;
  }

  void Ungrab(int id) {
    // Id 0 means no grab and is ignored, as is any call made when there is no grabber.
    if (!FGrabber || !id) return;
    FOwners.erase(id);
    FGrabber->Ungrab(id);
  }

 private:
  TKwHotKeyHub() {
    QString platform = QGuiApplication::platformName();
    // Only xcb gets a grabber. Wayland gets its own message; any other platform name is quoted,
    // with "none" for an empty name.
    if (platform != QLatin1String("xcb")) {
      FReason = platform == QLatin1String("wayland")
                    ? QStringLiteral("System-wide hotkeys are not available in a Wayland session")
                    : QStringLiteral(
                          "System-wide hotkeys need an X11 display (this session uses "
                          "\"%1\")")
                          .arg(platform.isEmpty() ? QStringLiteral("none") : platform);
      return;
    }
    FGrabber = std::make_unique<ostro::platform::XKeyGrabber>();
    // A grabber that reports a problem is dropped, and its problem text becomes the reason.
    if (!FGrabber->Available()) {
      FReason = QString::fromStdString(FGrabber->Problem());
      FGrabber.reset();
      return;
    }
    // Owned by the application, so it goes before the event loop's end.
    FNotifier = new QSocketNotifier(FGrabber->Fd(), QSocketNotifier::Read, qApp);
    QObject::connect(FNotifier.data(), &QSocketNotifier::activated, [this] { Dispatch(); });
  }

  // Ids with no entry, or whose hotkey was destroyed (the QPointer is null), are skipped.
  void Dispatch() {
    for (int id : FGrabber->TakePresses()) {
      auto it = FOwners.find(id);
      // A handler may change or free hotkeys; look each one up afresh.
      if (it != FOwners.end() && it->second) emit it->second->Pressed();
    }
  }

  QString FReason;
  std::unique_ptr<ostro::platform::XKeyGrabber> FGrabber;
  QPointer<QSocketNotifier> FNotifier;
  std::map<int, QPointer<TKwSystemHotKey>> FOwners;
};

TKwSystemHotKey::TKwSystemHotKey(QObject* parent) : QObject(parent) {}

TKwSystemHotKey::~TKwSystemHotKey() {
  if (FGrabId) TKwHotKeyHub::Instance().Ungrab(FGrabId);
}

bool TKwSystemHotKey::Available() {
  return TKwHotKeyHub::Instance().Available();
}

QString TKwSystemHotKey::UnavailableReason() {
  return TKwHotKeyHub::Instance().Reason();
}

bool TKwSystemHotKey::SetShortCut(uint16_t shortCut) {
  // The same value is a no-op only when it is already grabbed or is 0. The same nonzero value
  // after a failed grab goes on and tries again.
  if (shortCut == FShortCut && (FGrabId || !shortCut)) return true;
  TKwHotKeyHub& hub = TKwHotKeyHub::Instance();
  if (FGrabId) {
    hub.Ungrab(FGrabId);
    FGrabId = 0;
  }
  FShortCut = shortCut;
  FErrorText.clear();
  if (!shortCut) return true;
  // An invalid shortcut stays stored in FShortCut; only the grab is skipped.
  if (!KwShortCut::IsValid(shortCut)) {
    FErrorText = QStringLiteral("The shortcut %1 names no known key").arg(shortCut);
    return false;
  }
  FGrabId = hub.Grab(this, shortCut, &FErrorText);
  return FGrabId != 0;
}
