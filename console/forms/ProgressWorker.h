// What a worker thread and the progress window share while long work runs:
// how far it is, whether the user pressed Cancel, whether it is done.
#pragma once

#include <atomic>
#include <cstdint>

struct TZRKProgressWorker {
  std::atomic<int64_t> Current{0};
  std::atomic<int64_t> Total{0};
  std::atomic<bool> Cancel{false};
  std::atomic<bool> Done{false};
};
