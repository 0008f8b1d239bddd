// The external image editor's command line: "$(FILE)" (in any case, every
// occurrence) stands for the bitmap's path. The program is started with an
// argument list, never through a shell: the parameters are split into
// arguments first (blanks separate them, double quotes group, a backslash
// before a quote or backslash takes it literally) and the macro is replaced
// inside each argument, so a path with blanks or shell characters stays one
// argument and means nothing but itself.
#pragma once

#include <string>
#include <vector>

namespace ostro::styleeditor {

inline constexpr const char* kFileMacro = "$(FILE)";

// The parameters with every "$(FILE)" replaced by path.
std::string FormatEditorParams(const std::string& params, const std::string& path);
// The argument list for path.
std::vector<std::string> EditorArguments(const std::string& params, const std::string& path);

}  // namespace ostro::styleeditor
