// Logging from C++: the root session needs no setup; a data-set session
// writes to a file in the binary layout, which the console can open.
// Built with -DOSTROLOG_NO_LOGGING, the ZRK_ macros leave no code behind.
#include <cstdio>
#include <stdexcept>

#include "logmsg/LogDBSession.h"
#include "logmsg/LogMacros.h"
#include "logmsg/LogManager.h"

namespace {

struct Point3 : IZRKPublished {
  int x = 1, y = 2, z = 3;
  std::u16string ClassName() const override { return u"TPoint3"; }
  void GetProperties(std::vector<TZRKPropertyInfo>& out) const override {
    out.push_back(TZRKPropertyInfo::OfInteger(u"X", x));
    out.push_back(TZRKPropertyInfo::OfInteger(u"Y", y));
    out.push_back(TZRKPropertyInfo::OfInteger(u"Z", z));
  }
};

// The method scope sends LeaveMethod also when the division throws.
int Divide(int a, int b) {
  TZRKMethodScope scope(GlobalLogSession(), "Divide");
  TZRKLogCustomSession& log = *GlobalLogSession();
  log.SendInteger("a", a);
  log.SendInteger("b", b);
  if (b == 0) throw std::domain_error("division by zero");
  return a / b;
}

// The same with the macros: the scope is named "Remainder (producer_example.cpp:NN)",
// the text message carries its source position.
int Remainder(int a, int b) {
  ZRK_METHOD();
  ZRK_DEBUG("{} % {}", a, b);
  if (b == 0) {
    ZRK_ERROR("remainder of {} by zero", a);
    return 0;
  }
  return a % b;
}

}  // namespace

int main() {
  TZRKLogCustomSession& log = *GlobalLogSession();
  log.SendSeparator();
  log.SendString("program", "producer_example.cpp");
  log.SetBackgroundColor(0x00FFC0);
  log.SendFormatString("greeting", "hello %s, %d", "console", 42);
  log.SendFormat("greeting", "hello {}, {:>4}", "console", 42);  // checked when compiled
  ZRK_LOG(WatchInteger, "remainder", Remainder(7, 3));
  Remainder(1, 0);
  log.SendFloat("pi", 3.14159265358979);
  log.WatchInteger("answer", Divide(84, 2));
  try {
    Divide(1, 0);
  } catch (const std::exception& e) {
    log.SendException(e);
  }
  Point3 p;
  log.SendObject("point", &p);
  TZRKBitmap swatch(8, 8, 0x0000FF);
  log.SendBitmap("swatch", swatch);
  log.SendStringList("lines", {u"one", u"two"});
  log.SendString(LogLevelTrace(), "detail", "only when tracing");

  try {
    auto* file = dynamic_cast<TZRKLogDBSession*>(GlobalLogManager().AddSession(
        u"Archive|zrk_db_session|zrk_file_log|Layout=zrk_binary_layout;"
        u"FileName=producer_example_cpp.lgl"));
    file->SendString("to", "file");
    file->SendSystemInformation();
    GlobalLogManager().DeleteSession(u"Archive");
  } catch (const EZRKLogException& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
