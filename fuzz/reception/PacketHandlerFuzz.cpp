// The collector's packet handler: any bytes are answered true (a message,
// kept and announced) or false (nothing happens); it never throws or crashes.
#include <cstdint>
#include <cstdlib>

#include "reception/LogCollector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TZRKLogCollector* collector = [] {
    auto* c = new TZRKLogCollector;
    c->SetLogged(true);
    c->OnNewMessage = [](TZRKLogCollector&, TZRKLogMessage& m) {
      // Touch what the console's handlers read.
      volatile size_t n = m.Title().size() + m.AppName().size() + m.Storage().Length();
      (void)n;
    };
    c->OnControlMessageReceive = [](TZRKLogCollector& s, TZRKLogMessage&) { s.Clear(); };
    return c;
  }();
  size_t before = collector->MessageList().size();
  bool answer = collector->ProcessPacket(data, size);
  size_t after = collector->MessageList().size();
  if (!answer && after != before) std::abort();
  if (after > 10000) collector->Clear();
  return 0;
}
