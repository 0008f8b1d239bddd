// The heap set-up of the console program, made before any thread starts.
#pragma once

namespace ostro::console {

// Log files are read on a worker thread, and their messages then live on the
// user-interface thread. The C library would give that worker a heap arena
// of its own, which grows one page per system call and so makes reading a
// large file several times slower than on the main thread; one arena for the
// whole program keeps it as fast (its threads seldom allocate at once). Call
// it first in main(), before any thread exists: arenas made earlier stay.
void UseOneHeapArena();

}  // namespace ostro::console
