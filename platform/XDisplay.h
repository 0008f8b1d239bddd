// Screenshots and window details from the X server named by $DISPLAY. libX11
// is loaded at run time, so a program that uses this needs no X at link time
// and runs where there is none; every call then fails with XDisplayError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostro::platform {

class XDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pixels are colour values 0x00BBGGRR, rows top to bottom.
struct XCapture {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;
};

struct XRectangle32 {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct XChildWindow {
  std::string ClassName;  // WM_CLASS class part
  std::string Caption;    // WM_NAME
};

struct XWindowDetails {
  std::string Caption;
  XRectangle32 Outer;   // with the border, root coordinates
  XRectangle32 Client;  // inside the border, root coordinates
  std::string Style;    // ", InputOutput, IsViewable, ..." (each name preceded by ", ")
  std::string ExtendedStyle;
  int32_t MapState = 0;  // map state: 0 unmapped, 1 unviewable, 2 viewable
  int32_t BorderWidth = 0;
  std::string CreatorVersion;          // the X protocol version and release of the server
  std::vector<XChildWindow> Children;  // top-most first
};

// True when libX11 loads and $DISPLAY names a server that answers.
bool XDisplayAvailable();

// The window's outer rectangle, or for window 0 the whole root window.
XCapture CaptureXWindow(uint64_t window);

XWindowDetails ReadXWindowDetails(uint64_t window);

}  // namespace ostro::platform
