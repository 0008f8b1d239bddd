// ostrolog-dump FILE: prints each message of a log file (a ".lgl" file or a
// file of the producers' binary layout) as one JSON object per line. A damaged
// file prints every message before the damage, then the damage and the index
// of the message at which reading stopped go to stderr and the exit status is
// 1; so is any other failure. A wrong command line exits 2.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "foundation/Stream.h"
#include "logmsg/logfile/LogStreamReader.h"
#include "tools/JsonWriter.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: ostrolog-dump FILE.lgl\n");
    return 2;
  }
  try {
    ostro::FileStream in(argv[1], ostro::FileMode::Read);
    TZRKLogStreamReader reader(in);
    std::string line;
    while (auto m = reader.Next()) {
      line = MessageToJson(*m);
      line.push_back('\n');
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
    if (reader.Damaged()) {
      std::fflush(stdout);
      std::fprintf(stderr, "%s (reading stopped at message index %lld)\n", reader.Error().c_str(),
                   static_cast<long long>(reader.Index()));
      return 1;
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
