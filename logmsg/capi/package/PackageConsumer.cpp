// A C++ program built against the installed package by a project that sets no
// language standard: what a new user writes first. Exits 0 when every step
// behaved; with no console running the messages are dropped, and the counts
// say so.
#include <cstdio>
#include <stdexcept>

#include "logmsg/LogCustomTransport.h"
#include "logmsg/LogMacros.h"
#include "logmsg/LogManager.h"

namespace {

int Divide(int a, int b) {
  ZRK_METHOD();
  ZRK_DEBUG("{} / {}", a, b);
  if (b == 0) throw std::domain_error("division by zero");
  return a / b;
}

}  // namespace

int main() {
  TZRKLogCustomSession* file = GlobalLogManager().AddSession(
      u"Package|zrk_general_session|zrk_file_log|Layout=zrk_patterned_layout;"
      u"Pattern=%title;FileName=package_consumer.log;ExitTimeout=1000");
  file->SendFormat("answer", "{:>4}|{:.2f}", 42, 0.5);
  try {
    TZRKMethodScope scope(file, "Divide");
    Divide(1, 0);
  } catch (const std::exception& e) {
    file->SendException(e);
  }
  if (!file->Flush(std::chrono::seconds(10))) return 1;
  auto* transport = dynamic_cast<TZRKLogCustomTransport*>(file->Transport().get());
  if (!transport || transport->DeliveredCount() != 4 || file->DroppedCount() != 0) {
    std::fprintf(stderr, "delivered %llu, dropped %llu\n",
                 static_cast<unsigned long long>(file->DeliveredCount()),
                 static_cast<unsigned long long>(file->DroppedCount()));
    return 2;
  }
  GlobalLogSession()->SendString("to", "console");
  GlobalLogSession()->Flush(std::chrono::seconds(10));
  std::printf("delivered %llu to the file\n",
              static_cast<unsigned long long>(transport->DeliveredCount()));
  return 0;
}
