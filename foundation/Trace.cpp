/*
 * Holds the one installed callback in a function-local static built on first use; Trace calls it
 * only while one is set.
 */
#include "foundation/Trace.h"

namespace ostro {

namespace {
TraceProc& Current() {
  static TraceProc proc;
  return proc;
}
}  // namespace

TraceProc SetTraceProc(TraceProc proc) {
  TraceProc old = std::move(Current());
  Current() = std::move(proc);
  return old;
}

void Trace(std::u16string_view text) {
  if (Current()) Current()(text);
}

}  // namespace ostro
