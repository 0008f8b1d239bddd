/*
 * Turns error codes into message text: errno values through the C library's strerror_r, and
 * HRESULT values first through a fixed table of common codes, then, for Win32 errors wrapped as
 * 0x8007xxxx, through the errno twin of the low 16 bits and OsErrorText. A code found nowhere gets
 * an "Unknown error" text, so neither function reports failure.
 */
#include "platform/OsErrorText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ostro::platform {

std::string OsErrorText(int code) {
  // 256 bytes holds the texts strerror_r writes; a text that does not fit falls back to the
  // unknown-error text in the XSI branch.
  char buf[256];
  // The GNU strerror_r may return a static string instead of filling buf.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  const char* text = strerror_r(code, buf, sizeof buf);
  // The GNU form returns the text to use, which may point into buf or at a static string; a null
  // return is still guarded.
  return text ? std::string(text) : std::string("Unknown error ") + std::to_string(code);
#else
  // The XSI form returns nonzero for an unknown code or a buffer too small, and buf is then not
  // used.
  if (strerror_r(code, buf, sizeof buf) != 0) return "Unknown error " + std::to_string(code);
  return buf;
#endif
}

namespace {

struct HResultEntry {
  uint32_t code;
  const char* text;
};

constexpr HResultEntry kHResults[] = {
    {0x00000000, "The operation completed successfully."},
    {0x00000001, "Success, with a false result."},
    {0x80004001, "Not implemented"},
    {0x80004002, "No such interface supported"},
    {0x80004003, "Invalid pointer"},
    {0x80004004, "Operation aborted"},
    {0x80004005, "Unspecified error"},
    {0x8000FFFF, "Catastrophic failure"},
    {0x80040005, "Not enough storage is available to complete this operation."},
    {0x80040110, "Class does not support aggregation (or class object is remote)"},
    {0x80040111, "ClassFactory cannot supply requested class"},
    {0x80040154, "Class not registered"},
    {0x800401F0, "CoInitialize has not been called."},
    {0x800401F3, "Invalid class string"},
    {0x80070002, "The system cannot find the file specified."},
    {0x80070003, "The system cannot find the path specified."},
    {0x80070005, "Access is denied."},
    {0x80070006, "The handle is invalid."},
    {0x8007000E, "Not enough memory resources are available to complete this operation."},
    {0x80070020, "The process cannot access the file because it is being used by another process."},
    {0x80070057, "The parameter is incorrect."},
    {0x8007007A, "The data area passed to a system call is too small."},
    {0x800700B7, "Cannot create a file when that file already exists."},
    {0x80070490, "Element not found."},
    {0x800705B4, "This operation returned because the timeout period expired."},
    {0x80020009, "Exception occurred."},
    {0x8002000E, "Invalid number of parameters."},
    {0x80020003, "Member not found."},
    {0x80020005, "Type mismatch."},
    {0x80020006, "Unknown name."},
    {0x8001010E, "The application called an interface that was marshalled for a different thread."},
};

// Win32 error codes wrapped as HRESULT 0x8007xxxx that have an errno twin.
struct Win32Errno {
  uint16_t win32;
  int err;
};
constexpr Win32Errno kWin32Errno[] = {
    {2, ENOENT},   {3, ENOENT},   {4, EMFILE},         {5, EACCES},
    {8, ENOMEM},   {15, ENODEV},  {19, EROFS},         {32, EBUSY},
    {39, ENOSPC},  {80, EEXIST},  {87, EINVAL},        {109, EPIPE},
    {112, ENOSPC}, {183, EEXIST}, {206, ENAMETOOLONG}, {1460, ETIMEDOUT},
};

}  // namespace

std::string HResultText(uint32_t hresult) {
  for (const HResultEntry& e : kHResults)
    if (e.code == hresult) return e.text;
  // Facility 7 with the failure bit set: 0x80070004 gives win32 4, found as EMFILE, so the text is
  // OsErrorText(EMFILE); an exact match in kHResults wins first, as for 0x80070005.
  if ((hresult & 0xFFFF0000u) == 0x80070000u) {
    uint16_t win32 = static_cast<uint16_t>(hresult & 0xFFFF);
    for (const Win32Errno& e : kWin32Errno)
      if (e.win32 == win32) return OsErrorText(e.err);
  }
  char buf[32];
  // %08X pads to eight upper-case hex digits, so 0x80000001, in neither table, reads "Unknown
  // error 0x80000001".
  std::snprintf(buf, sizeof buf, "Unknown error 0x%08X", hresult);
  return buf;
}

}  // namespace ostro::platform
