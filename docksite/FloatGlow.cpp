/*
 * Shows a translucent, click-through tool window behind a floating form and paints the form's glow
 * into it. Available decides on each call whether the platform can show such a window; on X11 it
 * asks, through a libxcb found at run time, whether any client owns the compositing selection. The
 * form creates the glow and calls Follow whenever it moves, resizes, shows or changes state.
 * Follow sizes the glow to the form's geometry grown by the frame's glow margins. paintEvent
 * clears the window and hands the painting to the site's painter.
 */
#include "docksite/FloatGlow.h"

#include <dlfcn.h>

#include <QGuiApplication>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

#include "docksite/FloatingForm.h"
#include "docksite/FloatingSite.h"

#if __has_include(<QtGui/qguiapplication_platform.h>)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace {

#if QT_CONFIG(xcb)
// The few X protocol calls the compositor check needs, looked up in the
// X client library the platform plugin has loaded already (no link-time
// dependency; a missing library means no glow).
struct TCookie {
  unsigned int Sequence;
};
// Only Atom is read; the fields before it keep its offset the same as in the xcb reply.
struct TAtomReply {
  uint8_t ResponseType, Pad0;
  uint16_t Sequence;
  uint32_t Length;
  uint32_t Atom;
};
struct TOwnerReply {
  uint8_t ResponseType, Pad0;
  uint16_t Sequence;
  uint32_t Length;
  uint32_t Owner;
};
using TInternAtom = TCookie (*)(xcb_connection_t*, uint8_t, uint16_t, const char*);
using TInternAtomReply = TAtomReply* (*)(xcb_connection_t*, TCookie, void**);
using TGetOwner = TCookie (*)(xcb_connection_t*, uint32_t);
using TGetOwnerReply = TOwnerReply* (*)(xcb_connection_t*, TCookie, void**);

// Whether a compositing manager owns the screen's compositing selection.
bool X11Compositing() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return false;
  // RTLD_NOLOAD only finds a library that is already loaded, so nothing new is loaded here; being
  // static, the lookup runs once, the first time this line is reached.
  static void* lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return false;
  static auto internAtom = reinterpret_cast<TInternAtom>(dlsym(lib, "xcb_intern_atom"));
  static auto internAtomReply =
      reinterpret_cast<TInternAtomReply>(dlsym(lib, "xcb_intern_atom_reply"));
  static auto getOwner = reinterpret_cast<TGetOwner>(dlsym(lib, "xcb_get_selection_owner"));
  static auto getOwnerReply =
      reinterpret_cast<TGetOwnerReply>(dlsym(lib, "xcb_get_selection_owner_reply"));
  if (!internAtom || !internAtomReply || !getOwner || !getOwnerReply) return false;
  static const char kName[] = "_NET_WM_CM_S0";
  // Passing 0 asks for the atom whether or not it exists yet; the length leaves out the
  // terminating zero. xcb allocates the reply with malloc, so std::free releases it, and a null
  // reply means no glow.
  TAtomReply* atom = internAtomReply(c, internAtom(c, 0, sizeof kName - 1, kName), nullptr);
  if (!atom) return false;
  const uint32_t selection = atom->Atom;
  std::free(atom);
  TOwnerReply* owner = getOwnerReply(c, getOwner(c, selection), nullptr);
  if (!owner) return false;
  // An owner of 0 means no window holds the selection, so no compositing manager runs.
  const bool owned = owner->Owner != 0;
  std::free(owner);
  return owned;
}
#endif

}  // namespace

// Parented like the form, it belongs to the same program window; the flags keep it frameless,
// unfocusable, shadowless and out of the way of input.
TZRKFloatGlow::TZRKFloatGlow(TZRKFloatingForm* form)
    : QWidget(form->parentWidget(), Qt::Tool | Qt::FramelessWindowHint |
                                        Qt::WindowTransparentForInput |
                                        Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      FForm(form) {
  setObjectName(QStringLiteral("FloatGlow"));
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

bool TZRKFloatGlow::Available() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("windows") || platform == QLatin1String("cocoa")) return true;
#if QT_CONFIG(xcb)
  // Wayland composes, but a client cannot place one window beside another.
  if (platform == QLatin1String("xcb")) return X11Compositing();
#endif
  return false;
}

void TZRKFloatGlow::Follow() {
  if (!FForm) return;
  const TZRKFloatFrame& f = FForm->Frame();
  // A maximised form, a platform frame or all-zero glow margins only hide the glow; deleting it is
  // left to the form's FollowGlow.
  const bool wanted = FForm->isVisible() && !FForm->isMaximized() && f.Custom && !f.Glow.isNull();
  if (!wanted) {
    hide();
    return;
  }
  // Example: a form at (100,100) sized 300x200 with glow margins of 10 all round gives a glow at
  // (90,90) sized 320x220.
  setGeometry(FForm->geometry().marginsAdded(f.Glow));
  if (!isVisible()) {
    show();
    // Under the floating window, never over it.
    FForm->raise();
  }
  update();
}

void TZRKFloatGlow::paintEvent(QPaintEvent*) {
  if (!FForm) return;
  QPainter p(this);
  // The system paints no background here, so Source mode first wipes the old pixels to full
  // transparency; normal blending then applies to the painter's drawing.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(rect(), Qt::transparent);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const TZRKFloatFrame& f = FForm->Frame();
  // The form's rect in glow coordinates, offset by the left and top margins: (10,10) sized 300x200
  // in the example above.
  const QRect frame(QPoint(f.Glow.left(), f.Glow.top()), FForm->size());
  FForm->Site()->Painter().PaintFloatGlow(p, rect(), frame, FForm->Kind(), FForm->isActiveWindow(),
                                          FForm->Site()->Dpi());
}
