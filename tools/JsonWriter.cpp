/*
 * Turns a log message into one JSON object. Counters and ids are written as decimal numbers, the
 * text fields as escaped strings, and the two timestamps as doubles. The message's raw storage is
 * written as a Base64 string. MessageToJson builds a single growing string in a fixed key order
 * and calls the three helpers above it for each kind of value.
 */
#include "tools/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/Utf.h"

void AppendJsonString(std::string& out, std::string_view utf8) {
  out.push_back('"');
  for (char ch : utf8) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04X", c);
          out += buf;
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

void AppendJsonNumber(std::string& out, double v) {
  // NaN and the infinities have no JSON form, so they are written as null.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[64];
  // to_chars with no format gives the shortest text that reads back to the same double, and 64
  // bytes hold any such result.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

std::string Base64(const uint8_t* p, size_t n) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Every 3 input bytes become 4 characters, and a remainder is padded out to 4. For example, n =
  // 4 gives (6 / 3) * 4 = 8.
  out.reserve((n + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    // Three bytes are packed into 24 bits, which are then cut into four 6-bit alphabet indices,
    // highest bits first.
    uint32_t v = uint32_t{p[i]} << 16 | uint32_t{p[i + 1]} << 8 | p[i + 2];
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  // One leftover byte yields two characters plus "==". Two leftover bytes yield three characters
  // plus "=".
  if (n - i == 1) {
    uint32_t v = uint32_t{p[i]} << 16;
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out += "==";
  } else if (n - i == 2) {
    uint32_t v = uint32_t{p[i]} << 16 | uint32_t{p[i + 1]} << 8;
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back('=');
  }
  return out;
}

std::string MessageToJson(const TZRKLogMessage& m) {
  std::string out = "{";
  // A comma goes before every key except the first, because out holds only "{" until the first key
  // is written.
  auto key = [&out](const char* k) {
    if (out.size() > 1) out.push_back(',');
    out.push_back('"');
    out += k;
    out += "\":";
  };
  auto number = [&](const char* k, uint64_t v) {
    key(k);
    out += std::to_string(v);
  };
  auto text = [&](const char* k, const std::u16string& v) {
    key(k);
    AppendJsonString(out, ostro::U8(v));
  };
  number("MessageType", m.MessageType());
  key("MessageSubType");
  AppendJsonString(out, m.MessageSubType().AsGUID().ToAscii());
  number("ProcessId", m.ProcessId());
  number("ThreadId", m.ThreadId());
  number("LogLevel", m.LogLevel());
  number("BackgroundColor", m.BackgroundColor());
  key("DateTimeSent");
  AppendJsonNumber(out, m.DateTimeSent());
  key("DateTimeReceived");
  AppendJsonNumber(out, m.DateTimeReceived());
  text("SessionName", m.SessionName());
  text("ComputerName", m.ComputerName());
  text("UserName", m.UserName());
  text("AppName", m.AppName());
  text("Title", m.Title());
  key("Data");
  // The Base64 alphabet has no quote or backslash, so Data needs no escaping.
  out.push_back('"');
  out += Base64(m.Storage().Data(), m.Storage().Length());
  out.push_back('"');
  out.push_back('}');
  return out;
}
