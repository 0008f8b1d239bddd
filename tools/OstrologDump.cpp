// ostrolog-dump FILE.lgl: prints each message of a log file as one JSON object
// per line. On a failure it keeps the messages printed before it, writes the
// failure's text to stderr and exits 1; a wrong command line exits 2.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "foundation/Stream.h"
#include "logmsg/LogStream.h"
#include "tools/JsonWriter.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: ostrolog-dump FILE.lgl\n");
    return 2;
  }
  try {
    ostro::FileStream in(argv[1], ostro::FileMode::Read);
    TZRKLogStreamReader reader(in);
    while (!reader.AtEnd()) {
      std::string line = MessageToJson(*reader.Next());
      line.push_back('\n');
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "%s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
