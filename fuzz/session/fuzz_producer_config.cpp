// Input starting with "C" is a connect string for AddSession; anything else is
// a configuration file for LoadConfig. Either may fail with its error, never
// crash, and the manager must stay usable.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/Utf.h"
#include "logmsg/LogDBSession.h"
#include "logmsg/LogException.h"
#include "logmsg/LogManager.h"
#include "logmsg/LogSession.h"

namespace {

void Setup(TZRKLogManager& m) {
  m.RegisterSessionClass(MakeSessionClass<TZRKLogSession>());
  m.RegisterSessionClass(MakeSessionClass<TZRKLogDBSession>());
  m.RegisterTransportClass(WMCopyDataTransportClass());
  m.RegisterTransportClass(FileTransportClass());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TZRKLogManager manager;
  Setup(manager);
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text[0] == 'C') {
    try {
      manager.AddSession(ostro::Utf8ToUtf16Lossy(text.substr(1)));
    } catch (const EZRKLogException&) {
    }
  } else {
    static const std::string path =
        "/tmp/fuzz_producer_config_" + std::to_string(getpid()) + ".xml";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(data, 1, size, f);
      std::fclose(f);
      bool loaded = manager.LoadConfig(path);
      // Whatever happened, Root is there once a load got past reading.
      if (loaded && !manager.GetSession(u"Root")) __builtin_trap();
    }
  }
  for (int i = 0; i < manager.SessionCount(); ++i) manager.Session(i)->Transport()->GetParameters();
  return 0;
}
