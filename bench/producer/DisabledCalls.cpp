// Logging calls compiled away (OSTROLOG_NO_LOGGING is set for this file),
// beside the same loop without them.
#include <benchmark/benchmark.h>

#include "bench/producer/DisabledCalls.h"
#include "logmsg/LogMacros.h"

#ifndef OSTROLOG_NO_LOGGING
#error "built with OSTROLOG_NO_LOGGING"
#endif

void LoopWithDisabledCalls(TZRKLogCustomSession* session, int count) {
  for (int i = 0; i < count; ++i) {
    ZRK_SESSION_METHOD(session);
    ZRK_SESSION_INFO(session, "value {}", i);
    ZRK_SESSION_LOG(session, SendInteger, "i", i);
    benchmark::DoNotOptimize(i);
  }
}

void EmptyLoop(TZRKLogCustomSession*, int count) {
  for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(i);
}
