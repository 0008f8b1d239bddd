// The pieces of the dump tool's JSON output: one object per message, the keys
// in a fixed order.
#pragma once

#include <string>
#include <string_view>

#include "logmsg/LogMessage.h"

// Appends s as a JSON string literal (quotes included), escaping what JSON
// requires.
void AppendJsonString(std::string& out, std::string_view utf8);
// Appends the shortest text that reads back as exactly v; null for values
// JSON cannot carry (NaN, infinities).
void AppendJsonNumber(std::string& out, double v);
// Standard base64 with padding.
std::string Base64(const uint8_t* data, size_t size);
// The message as one JSON object, without a line end.
std::string MessageToJson(const TZRKLogMessage& m);
