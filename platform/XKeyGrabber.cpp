/*
 * Provides system-wide hotkeys by grabbing keys on the X root window through a display connection
 * of its own, then mapping key events back to grab ids. The constructor either fills FImpl with
 * the connection, root window and Num Lock mask, or leaves it null and stores the reason in
 * FProblem; every method checks FImpl first. Grab asks for four lock-modifier variants inside
 * Checked, which installs a recording error handler under a mutex and syncs, so a refusal comes
 * back as an error code. The caller watches Fd and calls TakePresses, which drains events and uses
 * each grab's down flag to fold auto-repeat. The destructor closes the connection.
 */
#include "platform/XKeyGrabber.h"

#include <cstdlib>
#include <cstring>

#if !__has_include(<X11/Xlib.h>)
// Built without the X headers (libx11-dev): never available.
namespace ostro::platform {
// Stubs: Grab always returns 0 and reports FProblem.
struct XKeyGrabber::Impl {};
XKeyGrabber::XKeyGrabber() : FProblem("Built without X support") {}
XKeyGrabber::~XKeyGrabber() = default;
bool XKeyGrabber::Available() const {
  return false;
}
int XKeyGrabber::Fd() const {
  return -1;
}
int XKeyGrabber::Grab(uint32_t, uint32_t, std::string* error) {
  if (error) *error = FProblem;
  return 0;
}
void XKeyGrabber::Ungrab(int) {}
std::vector<int> XKeyGrabber::TakePresses() {
  return {};
}
}  // namespace ostro::platform
#else

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <map>
#include <mutex>

namespace ostro::platform {
namespace {

struct XLib {
  void* handle = nullptr;
  decltype(&::XOpenDisplay) OpenDisplay = nullptr;
  decltype(&::XCloseDisplay) CloseDisplay = nullptr;
  decltype(&::XDefaultRootWindow) RootOf = nullptr;
  decltype(&::XConnectionNumber) ConnectionFd = nullptr;
  decltype(&::XKeysymToKeycode) KeysymToKeycode = nullptr;
  decltype(&::XGrabKey) GrabKey = nullptr;
  decltype(&::XUngrabKey) UngrabKey = nullptr;
  decltype(&::XPending) Pending = nullptr;
  decltype(&::XNextEvent) NextEvent = nullptr;
  decltype(&::XSync) Sync = nullptr;
  decltype(&::XSetErrorHandler) SetErrorHandler = nullptr;
  decltype(&::XGetModifierMapping) GetModifierMapping = nullptr;
  decltype(&::XFreeModifiermap) FreeModifiermap = nullptr;
  decltype(&::XkbSetDetectableAutoRepeat) SetDetectableAutoRepeat = nullptr;
  bool ok = false;
};

template <typename F>
bool Bind(void* h, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(h, name));
  return f != nullptr;
}

// Tries the versioned library name first, then the unversioned one. ok does not depend on
// XkbSetDetectableAutoRepeat, which is bound separately afterwards.
const XLib& Lib() {
  static const XLib lib = [] {
    XLib l;
    l.handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) l.handle = dlopen("libX11.so", RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) return l;
    l.ok = Bind(l.handle, "XOpenDisplay", l.OpenDisplay) &&
           Bind(l.handle, "XCloseDisplay", l.CloseDisplay) &&
           Bind(l.handle, "XDefaultRootWindow", l.RootOf) &&
           Bind(l.handle, "XConnectionNumber", l.ConnectionFd) &&
           Bind(l.handle, "XKeysymToKeycode", l.KeysymToKeycode) &&
           Bind(l.handle, "XGrabKey", l.GrabKey) && Bind(l.handle, "XUngrabKey", l.UngrabKey) &&
           Bind(l.handle, "XPending", l.Pending) && Bind(l.handle, "XNextEvent", l.NextEvent) &&
           Bind(l.handle, "XSync", l.Sync) &&
           Bind(l.handle, "XSetErrorHandler", l.SetErrorHandler) &&
           Bind(l.handle, "XGetModifierMapping", l.GetModifierMapping) &&
           Bind(l.handle, "XFreeModifiermap", l.FreeModifiermap);
    // Optional: without it auto-repeat shows as release/press pairs.
    Bind(l.handle, "XkbSetDetectableAutoRepeat", l.SetDetectableAutoRepeat);
    return l;
  }();
  return lib;
}

// Xlib's error handler is process-wide and its default ends the process; while
// we grab, errors of our display are recorded instead.
std::mutex gErrorMutex;
Display* gWatched = nullptr;
int gError = 0;
// Errors from other displays are ignored here, not recorded.
int RecordError(Display* d, XErrorEvent* e) {
  if (d == gWatched) gError = e->error_code;
  return 0;
}

}  // namespace

struct XKeyGrabber::Impl {
  Display* display = nullptr;
  Window root = 0;
  // Stays 0 when no modifier carries the key. Variants 2 and 3 then equal 0 and 1, and the same
  // grabs are simply repeated.
  unsigned numLockMask = 0;
  struct GrabEntry {
    KeyCode keyCode;
    unsigned modifiers;
    bool down = false;
  };
  // Ids come from nextId and are never reused.
  std::map<int, GrabEntry> grabs;
  int nextId = 1;

  // i runs 0..3: 0 adds nothing, 1 adds Caps Lock, 2 adds the Num Lock mask, and 3 adds both.
  unsigned Variants(unsigned i) const {
    unsigned m = 0;
    if (i & 1) m |= LockMask;
    if (i & 2) m |= numLockMask;
    return m;
  }
  // Runs calls with errors recorded; returns the first error code (0: none).
  template <typename F>
  int Checked(F calls) {
    const XLib& x = Lib();
    std::lock_guard<std::mutex> lock(gErrorMutex);
    gWatched = display;
    gError = 0;
    XErrorHandler previous = x.SetErrorHandler(RecordError);
    calls();
    // The sync comes before restoring the handler, so errors from calls() arrive while RecordError
    // is installed.
    x.Sync(display, False);
    x.SetErrorHandler(previous);
    gWatched = nullptr;
    return gError;
  }
};

XKeyGrabber::XKeyGrabber() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  // A non-empty WAYLAND_DISPLAY, or XDG_SESSION_TYPE equal to exactly "wayland", marks a Wayland
  // session.
  if ((wayland && *wayland) || (session && std::strcmp(session, "wayland") == 0)) {
    FProblem = "System-wide hotkeys are not available in a Wayland session";
    return;
  }
  const XLib& x = Lib();
  if (!x.ok) {
    FProblem = "The X library (libX11) is not available";
    return;
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    FProblem = "There is no X display (DISPLAY is not set)";
    return;
  }
  // impl moves into FImpl only at the end, so every early return leaves Available() false.
  auto impl = std::make_unique<Impl>();
  impl->display = x.OpenDisplay(nullptr);
  if (!impl->display) {
    FProblem = std::string("Cannot open the X display \"") + display + "\"";
    return;
  }
  impl->root = x.RootOf(impl->display);
  // Which ModN carries Num Lock differs between servers.
  if (XModifierKeymap* map = x.GetModifierMapping(impl->display)) {
    KeyCode numLock = x.KeysymToKeycode(impl->display, 0xFF7F);
    // modifiermap holds 8 rows of max_keypermod key codes, and the row number is the modifier bit.
    // For example, a match in row 4 gives a mask of 0x10. The loop is skipped when the key code is
    // 0.
    for (int mod = 0; mod < 8 && numLock; ++mod)
      for (int k = 0; k < map->max_keypermod; ++k)
        if (map->modifiermap[mod * map->max_keypermod + k] == numLock)
          impl->numLockMask = 1u << mod;
    x.FreeModifiermap(map);
  }
  if (x.SetDetectableAutoRepeat) {
    Bool supported = False;
    // The supported result is ignored. With detectable auto-repeat, a held key sends repeated
    // KeyPress events without KeyRelease between them.
    x.SetDetectableAutoRepeat(impl->display, True, &supported);
  }
  FImpl = std::move(impl);
}

XKeyGrabber::~XKeyGrabber() {
  // Closing the connection releases every grab it made.
  if (FImpl) Lib().CloseDisplay(FImpl->display);
}

bool XKeyGrabber::Available() const {
  return FImpl != nullptr;
}

int XKeyGrabber::Fd() const {
  return FImpl ? Lib().ConnectionFd(FImpl->display) : -1;
}

int XKeyGrabber::Grab(uint32_t keySym, uint32_t modifiers, std::string* error) {
  // 0 is never a valid id, so it signals failure.
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return 0;
  };
  if (!FImpl) return fail(FProblem);
  const XLib& x = Lib();
  KeyCode code = x.KeysymToKeycode(FImpl->display, keySym);
  if (code == 0) return fail("The key is not on this keyboard");
  // Only Shift, Control and Mod1 are kept. For example, 0x0D stays 0x0D, while 0x14 becomes 0x04.
  unsigned mods = modifiers & (ShiftMask | ControlMask | Mod1Mask);
  Impl& impl = *FImpl;
  int rc = impl.Checked([&] {
    for (unsigned i = 0; i < 4; ++i)
      x.GrabKey(impl.display, code, mods | impl.Variants(i), impl.root, False, GrabModeAsync,
                GrabModeAsync);
  });
  if (rc != 0) {
    // Undoes all four variants so that none of them stays partly grabbed. Errors from this cleanup
    // are ignored.
    impl.Checked([&] {
      for (unsigned i = 0; i < 4; ++i)
        x.UngrabKey(impl.display, code, mods | impl.Variants(i), impl.root);
    });
    return fail(rc == BadAccess ? "The key combination is already taken by another program"
                                : "The X server refused the key grab");
  }
  int id = impl.nextId++;
  impl.grabs[id] = {code, mods};
  return id;
}

void XKeyGrabber::Ungrab(int id) {
  if (!FImpl) return;
  auto it = FImpl->grabs.find(id);
  if (it == FImpl->grabs.end()) return;
  Impl& impl = *FImpl;
  // The entry is copied because erase invalidates the iterator.
  Impl::GrabEntry g = it->second;
  impl.grabs.erase(it);
  // Another grab of the same keys (a shortcut given to both hotkeys) keeps them.
  for (const auto& [other, e] : impl.grabs)
    if (e.keyCode == g.keyCode && e.modifiers == g.modifiers) return;
  const XLib& x = Lib();
  impl.Checked([&] {
    for (unsigned i = 0; i < 4; ++i)
      x.UngrabKey(impl.display, g.keyCode, g.modifiers | impl.Variants(i), impl.root);
  });
}

std::vector<int> XKeyGrabber::TakePresses() {
  std::vector<int> pressed;
  if (!FImpl) return pressed;
  const XLib& x = Lib();
  Impl& impl = *FImpl;
  // Drains every event Xlib has queued or can read now; the loop ends when none remain.
  while (x.Pending(impl.display) > 0) {
    XEvent e;
    x.NextEvent(impl.display, &e);
    if (e.type != KeyPress && e.type != KeyRelease) continue;
    // State is masked the same way as in Grab, so lock bits do not matter. For example, Ctrl+Alt
    // with Num Lock (0x1C) becomes 0x0C.
    unsigned state = e.xkey.state & (ShiftMask | ControlMask | Mod1Mask);
    for (auto& [id, g] : impl.grabs) {
      // Every grab on this key code is visited. A release clears down for all of them, whatever
      // their modifiers. A press reports each grab whose modifiers match, so two ids on the same
      // combination both fire.
      if (g.keyCode != e.xkey.keycode) continue;
      if (e.type == KeyRelease) {
        g.down = false;
        continue;
      }
      // down stays set until a release, so auto-repeat presses produce no further ids.
      if (g.modifiers != state || g.down) continue;
      g.down = true;
      pressed.push_back(id);
    }
  }
  return pressed;
}

}  // namespace ostro::platform

#endif  // X headers
