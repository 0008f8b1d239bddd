/*
 * Returns the process id, and the kernel thread id, fetched by syscall once per thread and cached.
 */
#include "platform/Process.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace ostro::platform {

uint32_t CurrentProcessId() { return static_cast<uint32_t>(getpid()); }

uint32_t CurrentThreadId() {
  thread_local uint32_t id = static_cast<uint32_t>(syscall(SYS_gettid));
  return id;
}

}  // namespace ostro::platform
