// console-producer: a producer in a process of its own, for the console's
// benchmarks, tests and screenshots.
//
//   console-producer demo [ROUNDS]   a realistic session: nested methods,
//                                    values, warnings, watches, counters
//   console-producer flood COUNT     COUNT string messages as fast as the
//                                    channel takes them; prints the count
//                                    the console took
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "logmsg/LogManager.h"

namespace {

// Sleeps the calling thread for ms milliseconds.
void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Each round enters LoadProject, nests ParseModules inside it, and leaves both in reverse order,
// so nesting stays balanced; the counter gains 3 and loses 1 per round, reaching 6 after three
// rounds. Only the first round sends the SQL text, the binary data and the string list, and only
// the last sends the error.
void Demo(int rounds) {
  TZRKLogCustomSession& log = *GlobalLogSession();
  log.SendString("build", "ostrolog 0.1.0 (RelWithDebInfo)");
  log.CreateCounter("open files");
  for (int round = 0; round < rounds; ++round) {
    log.EnterMethod("LoadProject");
    log.SendString("path", "/home/dev/projects/telemetry/project.xml");
    log.SendInteger("modules", 12 + round);
    log.IncCounter("open files", 3);
    log.EnterMethod("ParseModules");
    for (int i = 0; i < 3; ++i) log.SendFormatString("module", "net/transport%d.cpp", i);
    log.SendFloat("parse time ms", 18.25 + round);
    if (round == 0) {
      log.SendSql("query",
                  "SELECT id, name, size\nFROM modules\nWHERE project = 'telemetry'\n"
                  "ORDER BY name;");
      const unsigned char header[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0,
                                      0,    13,  'I', 'H', 'D',  'R',  0,    0,    1, 0,
                                      0,    0,   1,   0,   8,    6,    0,    0,    0, 0x5c};
      log.SendBinaryData("icon header", header, sizeof header);
      log.SendStringList("search path",
                         {u"/usr/lib/telemetry", u"/opt/telemetry/lib", u"~/.local/lib"});
    }
    log.LeaveMethod("ParseModules");
    log.SendString(LogLevelWarning(), "cache", "stale index rebuilt");
    log.DecCounter("open files", 1);
    log.LeaveMethod("LoadProject");
    log.WatchInteger("queue length", 40 + 7 * round);
    log.WatchString("state", round % 2 ? "syncing" : "idle");
    // Only the note is sent between setting the background colour and setting it back to 0.
    log.SetBackgroundColor(0xC0F0FF);
    log.SendString("note", "highlighted by the producer");
    log.SetBackgroundColor(0);
    if (round == rounds - 1) log.SendString(LogLevelError(), "socket", "connection reset by peer");
    Pause(20);
  }
}

// Sends count formatted strings with no pause between them and always returns 0.
int Flood(long count) {
  TZRKLogCustomSession& log = *GlobalLogSession();
  for (long i = 0; i < count; ++i) log.SendFormatString("flood", "message %ld of the flood", i);
  return 0;
}

}  // namespace

// demo defaults to 3 rounds, and a non-numeric ROUNDS gives 0, which sends only the build line and
// creates the counter; anything else prints the usage and exits with 2.
int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "demo") == 0) {
    Demo(argc >= 3 ? std::atoi(argv[2]) : 3);
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "flood") == 0) return Flood(std::atol(argv[2]));
  std::fprintf(stderr, "usage: console-producer demo [ROUNDS] | flood COUNT\n");
  return 2;
}
