// Long log titles for the regular-expression benchmark: the bodies producers
// put into one message's title (prose, JSON documents, base64 values, stack
// traces), cut to a given length, the same on every run. The events filters
// look for (error and warning words, time-outs, e-mail addresses, IP
// addresses, the letter x) appear at realistic rates, so some titles match a
// pattern and most do not.
#pragma once

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "foundation/Utf.h"

namespace long_titles {

class Writer {
 public:
  explicit Writer(uint32_t seed) : FRng(seed) {}

  std::string Title(size_t length) {
    std::string out;
    const unsigned kind = Pick(100);
    while (out.size() < length) {
      if (kind < 35)
        Sentence(out);
      else if (kind < 65)
        Json(out);
      else if (kind < 80)
        Base64(out, length);
      else
        Frame(out);
    }
    out.resize(length);
    return out;
  }

 private:
  unsigned Pick(unsigned n) { return FRng() % n; }
  bool Chance(unsigned perMille) { return Pick(1000) < perMille; }

  const char* Word() {
    static const char* const kWords[] = {
        "the",  "connection", "was",     "closed",  "after",   "reading",  "bytes",
        "from", "peer",       "while",   "cache",   "warming", "request",  "handled",
        "in",   "worker",     "pool",    "thread",  "queue",   "depth",    "is",
        "now",  "retrying",   "with",    "backoff", "session", "user",     "logged",
        "on",   "server",     "replica", "lag",     "of",      "seconds",  "and",
        "a",    "database",   "commit",  "took",    "long",    "flushing", "buffers"};
    return kWords[Pick(sizeof kWords / sizeof kWords[0])];
  }

  void Event(std::string& out) {
    char buf[96];
    if (Chance(20)) {
      out += Pick(2) ? "error " : "Error: ";
    } else if (Chance(15)) {
      out += Pick(2) ? "warning " : "WARN ";
    } else if (Chance(8)) {
      out += "timeout ";
    } else if (Chance(3)) {
      out += "fatal ";
    } else if (Chance(6)) {
      std::snprintf(buf, sizeof buf, "user%u@%s ", Pick(1000),
                    Pick(2) ? "example.com" : "mail.org");
      out += buf;
    } else if (Chance(12)) {
      std::snprintf(buf, sizeof buf, "10.%u.%u.%u ", Pick(256), Pick(256), Pick(256));
      out += buf;
    } else if (Chance(10)) {
      out += Pick(2) ? "next " : "max ";
    }
  }

  void Sentence(std::string& out) {
    const unsigned words = 6 + Pick(10);
    for (unsigned i = 0; i < words; ++i) {
      Event(out);
      out += Word();
      if (Chance(60)) out += " " + std::to_string(Pick(100000));
      out += i + 1 < words ? " " : ". ";
    }
  }

  void Json(std::string& out) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"seq\":%u,\"level\":\"%s\",\"host\":\"%s\",\"msg\":\"",
                  Pick(1u << 30), Chance(30) ? "error" : (Chance(50) ? "warning" : "info"),
                  Chance(150) ? "10.1.2.3" : "db-primary");
    out += buf;
    for (unsigned i = 0, n = 3 + Pick(8); i < n; ++i) {
      Event(out);
      out += Word();
      out += ' ';
    }
    std::snprintf(buf, sizeof buf, "\",\"took_ms\":%u.%u,\"tags\":[\"%s\",\"%s\"]},", Pick(5000),
                  Pick(1000), Word(), Word());
    out += buf;
  }

  void Base64(std::string& out, size_t length) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwyz0123456789+/";
    if (out.empty()) out += "payload=";
    // One title in four carries the letter x in its value.
    const bool withX = Pick(4) == 0;
    while (out.size() < length) {
      out += kAlphabet[Pick(sizeof kAlphabet - 1)];
      if (withX && Chance(20)) out += 'x';
    }
  }

  void Frame(std::string& out) {
    static const char* const kClasses[] = {"net.Socket", "db.Pool", "io.Reader", "http.Client",
                                           "cache.Store"};
    char buf[160];
    if (out.empty() || Chance(40)) {
      out += Chance(100) ? "java.util.concurrent.TimeoutException: "
                         : "java.lang.IllegalStateException: ";
      Event(out);
      out += Word();
      out += '\n';
    }
    const char* cls = kClasses[Pick(5)];
    std::snprintf(buf, sizeof buf, "\tat com.acme.%s.%s(%s.java:%u)\n", cls, Word(), cls,
                  Pick(2000));
    out += buf;
  }

  std::mt19937 FRng;
};

// `count` titles of exactly `length` code units.
inline std::vector<std::u16string> Make(size_t count, size_t length, uint32_t seed) {
  Writer w(seed);
  std::vector<std::u16string> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) out.push_back(ostro::U16(w.Title(length)));
  return out;
}

}  // namespace long_titles
