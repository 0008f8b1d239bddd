// The C++ API of the message library is C++20. Say so plainly instead of
// failing somewhere deep in a header. (The C interface, ostrolog.h, needs no
// particular standard.)
#pragma once

#if defined(__cplusplus) && __cplusplus < 202002L
#error \
    "Ostrolog's C++ headers need C++20: compile with -std=c++20 (CMake: link Ostrolog::ostrolog, which carries it; pkg-config: use ostrolog-cxx)"
#endif
