// Realistic log titles for the filter and search benchmarks: a fixed mix of
// the kinds of titles producers send (method traces, values, errors, SQL,
// paths), the same on every run.
#pragma once

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "foundation/Utf.h"

// Returns count titles from a fixed-seed generator, so the same count always yields the same list
// in the same order.
inline std::vector<std::u16string> MakeTitles(size_t count) {
  static const char* const kWords[] = {"connection", "request", "session", "cache",  "worker",
                                       "database",   "socket",  "buffer",  "thread", "config"};
  static const char* const kUsers[] = {"alice", "bob", "carol", "dave", "erin"};
  std::mt19937 rng(20261216);
  // Takes the generator's next output modulo n, giving a value from 0 to n - 1.
  auto pick = [&](size_t n) { return rng() % n; };
  std::vector<std::u16string> out;
  out.reserve(count);
  // The longest template stays far under 256 characters (words up to 10 letters, numbers up to 5
  // digits), so snprintf never truncates.
  char buf[256];
  for (size_t i = 0; i < count; ++i) {
    // Word, user and number are all drawn before the template, even when unused, so each title
    // uses four draws; adding or reordering a draw changes every title after it.
    const char* w = kWords[pick(10)];
    const char* u = kUsers[pick(5)];
    unsigned n = static_cast<unsigned>(pick(100000));
    switch (pick(12)) {
      case 0:
        std::snprintf(buf, sizeof buf, "Enter TMainForm.Process%sItem", w);
        break;
      case 1:
        std::snprintf(buf, sizeof buf, "Leave TDataModule.Open%s (%u ms)", w, n % 900);
        break;
      case 2:
        std::snprintf(buf, sizeof buf, "Count = %u", n);
        break;
      case 3:
        std::snprintf(buf, sizeof buf, "Error: %s %u failed after %u ms", w, n, n % 5000);
        break;
      case 4:
        std::snprintf(buf, sizeof buf, "Warning: %s pool is %u%% full", w, n % 100);
        break;
      case 5:
        std::snprintf(buf, sizeof buf, "User %s logged in from 10.0.%u.%u", u, n % 256, n % 199);
        break;
      case 6:
        std::snprintf(buf, sizeof buf, "SELECT * FROM %s WHERE id = %u", w, n);
        break;
      case 7:
        std::snprintf(buf, sizeof buf, "Loading C:\\Data\\%s\\%s_%u.dat", u, w, n);
        break;
      case 8:
        std::snprintf(buf, sizeof buf, "%s timeout on %s %u, retrying", w, w, n % 10);
        break;
      case 9:
        std::snprintf(buf, sizeof buf, "the the %s was closed twice", w);
        break;
      case 10:
        std::snprintf(buf, sizeof buf, "fatal: %s %u lost", w, n);
        break;
      default:
        std::snprintf(buf, sizeof buf, "Value of %s = %u.%02u", w, n, n % 100);
        break;
    }
    out.push_back(ostro::U16(buf));
  }
  return out;
}
