/*
 * Turns the editor parameters into an argument list. EditorArguments tokenises the raw parameters
 * first and calls FormatEditorParams on each finished token, so the path is inserted only after
 * splitting, and its blanks or quotes are never parsed.
 */
#include "styleeditor/core/EditorParams.h"

#include <cctype>
#include <cstring>

namespace ostro::styleeditor {

std::string FormatEditorParams(const std::string& params, const std::string& path) {
  const size_t n = std::strlen(kFileMacro);
  std::string out;
  size_t i = 0;
  while (i < params.size()) {
    // Each character is upper-cased before the comparison, so "$(file)" matches. With fewer than n
    // characters left, there is no match.
    bool match = i + n <= params.size();
    for (size_t k = 0; match && k < n; ++k)
      match = std::toupper(static_cast<unsigned char>(params[i + k])) == kFileMacro[k];
    if (match) {
      out += path;
      // Scanning resumes after the macro, and the inserted path is never searched again.
      i += n;
    } else {
      out += params[i++];
    }
  }
  return out;
}

std::vector<std::string> EditorArguments(const std::string& params, const std::string& path) {
  std::vector<std::string> args;
  std::string cur;
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < params.size(); ++i) {
    const char c = params[i];
    // A backslash escapes only a quote or a backslash. Any other backslash, as in a Windows path,
    // is kept as written.
    if (c == '\\' && i + 1 < params.size() && (params[i + 1] == '"' || params[i + 1] == '\\')) {
      cur += params[++i];
      inArg = true;
    } else if (c == '"') {
      // The quote itself is dropped. inArg is set so that "" still yields an empty argument.
      quoted = !quoted;
      inArg = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      if (inArg) args.push_back(FormatEditorParams(cur, path));
      cur.clear();
      inArg = false;
    } else {
      cur += c;
      inArg = true;
    }
  }
  // An unclosed quote does not fail: the rest becomes the last argument.
  if (inArg) args.push_back(FormatEditorParams(cur, path));
  return args;
}

}  // namespace ostro::styleeditor
