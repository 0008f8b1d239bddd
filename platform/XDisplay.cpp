/*
 * Captures a window's pixels and reads its geometry, attributes and children from the X server,
 * calling libX11 through entry points looked up at run time. When the X headers are absent, stub
 * versions stand in instead. Each public call builds a Session for its whole duration. The Session
 * holds the shared error-handler lock, opens a display connection and installs RecordError, so
 * server errors land in gLastXError instead of ending the process. Check syncs with the server and
 * turns a recorded error into XDisplayError. The destructor syncs again, restores the previous
 * handler and closes the connection.
 */
#include "platform/XDisplay.h"

#if !__has_include(<X11/Xlib.h>)
// Built without the X headers (libx11-dev): every call fails clearly.
namespace ostro::platform {
// Stubs for builds without X: availability is always false and the other two calls always throw.
bool XDisplayAvailable() { return false; }
XCapture CaptureXWindow(uint64_t) { throw XDisplayError("Built without X support"); }
XWindowDetails ReadXWindowDetails(uint64_t) { throw XDisplayError("Built without X support"); }
}  // namespace ostro::platform
#else

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <mutex>

#include "platform/internal/X11Library.h"

namespace ostro::platform {
namespace {

// The few libX11 entry points we use, looked up once.
struct XLib {
  void* handle = nullptr;
  decltype(&::XOpenDisplay) OpenDisplay = nullptr;
  decltype(&::XCloseDisplay) CloseDisplay = nullptr;
  decltype(&::XDefaultRootWindow) RootOf = nullptr;
  decltype(&::XGetWindowAttributes) GetWindowAttributes = nullptr;
  decltype(&::XGetImage) GetImage = nullptr;
  decltype(&::XTranslateCoordinates) TranslateCoordinates = nullptr;
  decltype(&::XFetchName) FetchName = nullptr;
  decltype(&::XFree) Free = nullptr;
  decltype(&::XQueryTree) QueryTree = nullptr;
  decltype(&::XGetClassHint) GetClassHint = nullptr;
  decltype(&::XSetErrorHandler) SetErrorHandler = nullptr;
  decltype(&::XSync) Sync = nullptr;
  bool ok = false;
};

using x11::Bind;

// The static local is built once, even when first called from several threads. ok stays false when
// the library is missing or any entry point is absent, and the && chain stops at the first missing
// one.
const XLib& Lib() {
  static const XLib lib = [] {
    XLib l;
    l.handle = x11::Library();
    if (!l.handle) return l;
    l.ok = Bind(l.handle, "XOpenDisplay", l.OpenDisplay) &&
           Bind(l.handle, "XCloseDisplay", l.CloseDisplay) &&
           Bind(l.handle, "XDefaultRootWindow", l.RootOf) &&
           Bind(l.handle, "XGetWindowAttributes", l.GetWindowAttributes) &&
           Bind(l.handle, "XGetImage", l.GetImage) &&
           Bind(l.handle, "XTranslateCoordinates", l.TranslateCoordinates) &&
           Bind(l.handle, "XFetchName", l.FetchName) && Bind(l.handle, "XFree", l.Free) &&
           Bind(l.handle, "XQueryTree", l.QueryTree) &&
           Bind(l.handle, "XGetClassHint", l.GetClassHint) &&
           Bind(l.handle, "XSetErrorHandler", l.SetErrorHandler) && Bind(l.handle, "XSync", l.Sync);
    return l;
  }();
  return lib;
}

// Xlib's default error handler ends the process; while we talk to the server
// errors are recorded instead. The handler is process-wide, hence the lock.
int gLastXError = 0;
// Returning 0 lets Xlib carry on. Only the latest code is kept, for any display, and the lock held
// by Session keeps other users from swapping the handler meanwhile.
int RecordError(Display*, XErrorEvent* e) {
  gLastXError = e->error_code;
  return 0;
}

class Session {
 public:
  // The lock is taken in the initialiser list, before the library or display is touched. If the
  // body throws, the lock member is still destroyed and released, but ~Session does not run.
  Session() : lock_(x11::ErrorHandlerLock()) {
    const XLib& x = Lib();
    if (!x.ok) throw XDisplayError("The X library (libX11) is not available");
    display_ = x.OpenDisplay(nullptr);
    if (!display_) throw XDisplayError("Cannot open the X display (is DISPLAY set?)");
    gLastXError = 0;
    previous_ = x.SetErrorHandler(RecordError);
  }
  // Syncing before restoring the old handler makes errors from requests still in flight reach
  // RecordError and not the previous handler.
  ~Session() {
    const XLib& x = Lib();
    x.Sync(display_, False);
    x.SetErrorHandler(previous_);
    x.CloseDisplay(display_);
  }
  Display* display() const { return display_; }
  // Throws when the server reported an error since the last check.
  void Check(const char* what) {
    // Sync waits until the server has handled every request, so asynchronous errors have arrived
    // before the flag is read. The flag is cleared so a later Check does not throw for the same
    // error.
    Lib().Sync(display_, False);
    if (gLastXError != 0) {
      gLastXError = 0;
      throw XDisplayError(std::string(what) + ": invalid window handle");
    }
  }
  // Window 0 stands for the root window of the default screen.
  Window Resolve(uint64_t window) {
    return window == 0 ? Lib().RootOf(display_) : static_cast<Window>(window);
  }
  XWindowAttributes Attributes(Window w) {
    XWindowAttributes a{};
    // A zero return means failure, and the handler has usually recorded a code too. Clearing it
    // keeps a later Check or the destructor path from reporting the same error again.
    if (!Lib().GetWindowAttributes(display_, w, &a)) {
      gLastXError = 0;
      throw XDisplayError("Invalid window handle");
    }
    return a;
  }

 private:
  std::lock_guard<std::mutex> lock_;
  Display* display_ = nullptr;
  XErrorHandler previous_ = nullptr;
};

// Returns "" when the window has no name. Xlib's buffer is freed after copying, and the result is
// cut to limit bytes.
std::string FetchName(Session& s, Window w, size_t limit) {
  const XLib& x = Lib();
  char* name = nullptr;
  std::string out;
  if (x.FetchName(s.display(), w, &name) && name) {
    out = name;
    x.Free(name);
  }
  if (out.size() > limit) out.resize(limit);
  return out;
}

// A string of only whitespace gives "". For example, "  ab \n" gives "ab".
std::string Trim(std::string s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  size_t e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

// Opening a full Session tests the library, every entry point and a reachable server at once; the
// session closes again right away.
bool XDisplayAvailable() {
  try {
    Session s;
    return true;
  } catch (const XDisplayError&) {
    return false;
  }
}

XCapture CaptureXWindow(uint64_t window) {
  Session s;
  const XLib& x = Lib();
  Window w = s.Resolve(window);
  XWindowAttributes a = s.Attributes(w);
  // The outer rectangle includes the border, which lies outside the origin.
  int bw = a.border_width;
  // For example, a 100x50 window with border 2 gives 104x54, read starting at (-2,-2) relative to
  // the window's origin.
  unsigned width = static_cast<unsigned>(a.width + 2 * bw);
  unsigned height = static_cast<unsigned>(a.height + 2 * bw);
  if (a.map_state != IsViewable) throw XDisplayError("The window is not visible");
  XImage* img = x.GetImage(s.display(), w, -bw, -bw, width, height, AllPlanes, ZPixmap);
  // GetImage errors are asynchronous, so the sync in Check is what turns them into an exception.
  s.Check("Screenshot");
  if (!img) throw XDisplayError("The window's contents could not be read");
  XCapture out;
  out.Width = static_cast<int32_t>(width);
  out.Height = static_cast<int32_t>(height);
  out.Pixels.resize(static_cast<size_t>(width) * height);
  // Each mask's lowest set bit tells where its 8 bits start in the pixel.
  auto shiftOf = [](unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++s;
    }
    return s;
  };
  int rs = shiftOf(img->red_mask), gs = shiftOf(img->green_mask), bs = shiftOf(img->blue_mask);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned xx = 0; xx < width; ++xx) {
      unsigned long p = img->f.get_pixel(img, static_cast<int>(xx), static_cast<int>(y));
      uint32_t r = static_cast<uint32_t>((p & img->red_mask) >> rs) & 0xFF;
      uint32_t g = static_cast<uint32_t>((p & img->green_mask) >> gs) & 0xFF;
      uint32_t b = static_cast<uint32_t>((p & img->blue_mask) >> bs) & 0xFF;
      // The index is row-major, y*width+x, and the value is packed as 0x00BBGGRR.
      out.Pixels[static_cast<size_t>(y) * width + xx] = r | (g << 8) | (b << 16);
    }
  }
  img->f.destroy_image(img);
  return out;
}

XWindowDetails ReadXWindowDetails(uint64_t window) {
  Session s;
  const XLib& x = Lib();
  Window w = s.Resolve(window);
  XWindowAttributes a = s.Attributes(w);
  XWindowDetails d;
  d.Caption = FetchName(s, w, 256);
  int rx = 0, ry = 0;
  Window child;
  // Translating the window's (0,0) into root coordinates gives the client area's top-left corner.
  // The return value is not checked here; the following Check reports errors.
  x.TranslateCoordinates(s.display(), w, a.root, 0, 0, &rx, &ry, &child);
  s.Check("Window details");
  // For example, with rx=10, width 100 and border 2, Client spans 10..110 and Outer spans 8..112.
  d.Client = {rx, ry, rx + a.width, ry + a.height};
  d.Outer = {rx - a.border_width, ry - a.border_width, rx + a.width + a.border_width,
             ry + a.height + a.border_width};
  d.Style += a.c_class == InputOnly ? ", InputOnly" : ", InputOutput";
  d.Style += a.map_state == IsViewable     ? ", IsViewable"
             : a.map_state == IsUnviewable ? ", IsUnviewable"
                                           : ", IsUnmapped";
  if (a.override_redirect) d.Style += ", OverrideRedirect";
  if (a.save_under) d.Style += ", SaveUnder";
  if (a.backing_store == WhenMapped) d.Style += ", BackingStoreWhenMapped";
  if (a.backing_store == Always) d.Style += ", BackingStoreAlways";
  // all_event_masks is the union of the event masks of every client selecting on the window.
  if (a.all_event_masks & KeyPressMask) d.ExtendedStyle += ", KeyPressMask";
  if (a.all_event_masks & ButtonPressMask) d.ExtendedStyle += ", ButtonPressMask";
  if (a.all_event_masks & ExposureMask) d.ExtendedStyle += ", ExposureMask";
  if (a.all_event_masks & StructureNotifyMask) d.ExtendedStyle += ", StructureNotifyMask";
  if (a.all_event_masks & PropertyChangeMask) d.ExtendedStyle += ", PropertyChangeMask";
  d.MapState = a.map_state;
  d.BorderWidth = a.border_width;
  // Joins protocol version, revision and vendor release with dots.
  d.CreatorVersion = std::to_string(ProtocolVersion(s.display())) + "." +
                     std::to_string(ProtocolRevision(s.display())) + "." +
                     std::to_string(VendorRelease(s.display()));
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (x.QueryTree(s.display(), w, &root, &parent, &children, &count) && children) {
    // QueryTree lists bottom-most first.
    for (unsigned i = count; i-- > 0;) {
      XChildWindow c;
      XClassHint hint{};
      if (x.GetClassHint(s.display(), children[i], &hint)) {
        // The class string is copied before both hint strings are freed.
        if (hint.res_class) c.ClassName = hint.res_class;
        if (hint.res_name) x.Free(hint.res_name);
        if (hint.res_class) x.Free(hint.res_class);
      }
      c.ClassName = Trim(c.ClassName.substr(0, 255));
      c.Caption = Trim(FetchName(s, children[i], 255));
      d.Children.push_back(std::move(c));
    }
    x.Free(children);
  }
  // This catches errors from the per-child requests too; for example, a child destroyed meanwhile
  // makes the whole call throw.
  s.Check("Window details");
  return d;
}

}  // namespace ostro::platform

#endif  // X headers
