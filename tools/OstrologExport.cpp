// ostrolog-export: writes the messages of a log file as text, CSV, HTML or
// XML with the console's exporters, without a display. Failures exit 1 with
// the reason on stderr (the output file is then left as it was); a wrong
// command line exits 2 with the usage line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/ExporterFactory.h"
#include "export/ImageListExportIcons.h"
#include "export/LogFileExportSource.h"
#include "foundation/Utf.h"
#include "plugins/core/BuiltInSubtypes.h"

namespace {

// The usage line goes to stderr for a wrong command line and heads the --help text on stdout.
// OstrologExportTest compares it byte for byte with its own copy, so both must change together.
constexpr const char kUsage[] =
    "usage: ostrolog-export --format text|csv|html|xml [--separator S] [--only-titles] "
    "[--black-and-white] IN.lgl OUT\n";

constexpr const char kHelp[] =
    "\n"
    "Exports every message of the log file IN.lgl, in stored order, to OUT\n"
    "(\"-\" for standard output).\n"
    "\n"
    "  --format F          text: one line per message, fields joined by the separator\n"
    "                      csv:  the same with \",\", fields quoted where needed\n"
    "                      html: a table, method calls indented\n"
    "                      xml:  items nested by method calls\n"
    "  --separator S       the separator of the text format (default: a TAB;\n"
    "                      \"\\t\" stands for a TAB)\n"
    "  --only-titles       leave out the details of exception messages (html, xml)\n"
    "  --black-and-white   leave out the row colours (html)\n"
    "  --help              show this text\n"
    "\n"
    "OUT is replaced only once the whole export is written. This program has no\n"
    "subtype pictures: the icon cells of an HTML export stay empty.\n"
    "Exit status: 0 done, 1 failed (the reason on standard error), 2 wrong command line.\n";

// Returns 2 so that main can end with `return Usage();`.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Standard output as an output stream.
class StdoutStream final : public ostro::Stream {
 public:
  // Standard output is write-only here: Read reports no bytes and Seek reports position 0 without
  // moving.
  size_t Read(void*, size_t) override { return 0; }
  // A short fwrite, such as on a full disk or a closed pipe, becomes a StreamError with errno's
  // text. main catches it, prints it and exits 1.
  size_t Write(const void* buffer, size_t count) override {
    const size_t n = std::fwrite(buffer, 1, count, stdout);
    if (n != count) throw ostro::StreamError(std::strerror(errno));
    return n;
  }
  int64_t Seek(int64_t, ostro::SeekOrigin) override { return 0; }
};

// format and separator are optional so that a repeated option can be told from a first one. files
// collects the non-option arguments in order: input first, then output.
struct Options {
  std::optional<TZRKExportFormat> format;
  std::optional<std::string> separator;
  bool onlyTitles = false;
  bool blackAndWhite = false;
  std::vector<std::string> files;
  bool help = false;
};

// False for a command line that is not one.
bool Parse(int argc, char** argv, Options& o) {
  // Once "--" is seen, every later argument is a file name, even one that starts with "--".
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // "-" and any argument not starting with "--" is a file name, so "-x" is one too. An empty
    // argument rejects the whole command line.
    if (optionsEnd || a == "-" || a.substr(0, 2) != "--") {
      if (a.empty()) return false;
      o.files.emplace_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnd = true;
      continue;
    }
    // Splits at the first '=': "--format=csv" gives name "--format" and value "csv", and
    // "--separator==" gives the value "=".
    std::string_view name = a, value;
    bool hasValue = false;
    if (const size_t eq = a.find('='); eq != std::string_view::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      hasValue = true;
    }
    // Uses the inline "=value" if there is one. Otherwise it takes the next argv entry and
    // advances i, so the loop does not read that entry again as a file. It fails at the end of
    // argv.
    auto takeValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= argc) return false;
      value = argv[++i];
      return true;
    };
    if (name == "--format") {
      // A second --format rejects the line, and so does a name ExportFormatFromName does not know.
      if (!takeValue() || o.format) return false;
      o.format = ExportFormatFromName(value);
      if (!o.format) return false;
    } else if (name == "--separator") {
      // A repeated or empty separator rejects the line.
      if (!takeValue() || o.separator || value.empty()) return false;
      o.separator = std::string(value);
    } else if (!hasValue && name == "--only-titles") {
      o.onlyTitles = true;
    } else if (!hasValue && name == "--black-and-white") {
      o.blackAndWhite = true;
    } else if (!hasValue && name == "--help") {
      o.help = true;
    } else {
      return false;
    }
  }
  // --help skips the format, separator and file checks, but not a rejection already made inside
  // the loop.
  if (o.help) return true;
  // The separator belongs to the text format only (CSV always takes ",").
  if (o.separator && o.format != efmtText) return false;
  return o.format && o.files.size() == 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return Usage();
  if (o.help) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  const std::string& in = o.files[0];
  const std::string& out = o.files[1];
  try {
    TZRKExportSettings settings;
    settings.SetFormat(*o.format);
    // The two typed characters backslash and t stand for a TAB, so a shell without $'\t' can still
    // pass one.
    std::u16string separator = o.separator ? ostro::U16(*o.separator) : u"\t";
    if (separator == u"\\t") separator = u"\t";
    settings.SetSeparator(separator);
    settings.SetOnlyTitles(o.onlyTitles);
    settings.SetBlackAndWhite(o.blackAndWhite);
    settings.SetPath(out);
    TZRKLogFileExportSource messages(in);
    // The pictures of the HTML export: those the console shows for the
    // built-in viewers' subtypes (a stream gets none).
    TZRKImageListExportIcons icons(BuiltInSubtypeImageIndex);
    // For "-" the exporter writes to StdoutStream instead of the path set above, and Save is never
    // called.
    auto exporter = CreateLogExporter(settings, &icons);
    if (out == "-") {
      StdoutStream stdoutStream;
      exporter->SaveToStream(stdoutStream, messages);
      // Buffered output can fail only when flushed, so the flush is checked and a failure goes to
      // the catch, which exits 1.
      if (std::fflush(stdout) != 0) throw ostro::StreamError(std::strerror(errno));
    } else {
      exporter->Save(messages);
    }
  } catch (const std::exception& e) {
    // Flushes what was already exported, so stdout holds the messages before the damage ahead of
    // the reason on stderr.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
