// Logging from C++: the root session needs no setup; a data-set session
// writes to a file in the binary layout, which the console can open.
#include <cstdio>
#include <stdexcept>

#include "logmsg/LogDBSession.h"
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

int Divide(int a, int b) {
  TZRKLogCustomSession& log = *GlobalLogSession();
  log.EnterMethod("Divide");
  log.SendInteger("a", a);
  log.SendInteger("b", b);
  if (b == 0) throw std::domain_error("division by zero");
  log.LeaveMethod("Divide");
  return a / b;
}

}  // namespace

int main() {
  TZRKLogCustomSession& log = *GlobalLogSession();
  log.SendSeparator();
  log.SendString("program", "producer_example.cpp");
  log.SetBackgroundColor(0x00FFC0);
  log.SendFormatString("greeting", "hello %s, %d", "console", 42);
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
