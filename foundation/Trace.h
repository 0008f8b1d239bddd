// The process-wide trace callback: a program may install one to collect
// diagnostic lines (the style editor shows them in its debug log). Tracing
// does nothing while none is installed. User-interface thread only.
#pragma once

#include <functional>
#include <string_view>

namespace ostro {

using TraceProc = std::function<void(std::u16string_view text)>;
// Installs proc (none removes it); returns the one installed before.
TraceProc SetTraceProc(TraceProc proc);
void Trace(std::u16string_view text);

}  // namespace ostro
