// ostrolog-send: sends one message to the running console from a shell script
// and tells by its exit status whether the console took it.
//
// The message goes straight to the console's window (no queue), so the
// program knows the console's answer before it ends: 0 when the console took
// the message, 1 when no console was reached or it refused the message, 2 for
// a usage error.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <strings.h>

#include "foundation/Utf.h"
#include "logmsg/LogLevel.h"
#include "logmsg/LogSession.h"
#include "platform/MessageWindow.h"

namespace {

// Printed on stdout for -h or --help with exit 0. A usage error prints only a one-line problem and
// a hint instead.
const char kUsage[] =
    "Usage: ostrolog-send [options] COMMAND [ARGUMENTS]\n"
    "\n"
    "Sends one message to the running Ostrolog console.\n"
    "\n"
    "Commands:\n"
    "  string TEXT          a text message (with --name: NAME=TEXT)\n"
    "  warning TEXT         a warning (level Warning)\n"
    "  error TEXT           an error (level Error)\n"
    "  separator            a separator line\n"
    "  clear [log|watch|callstack]\n"
    "                       clears the console's log (default), watches or call stack\n"
    "  enter NAME           enters a traced method\n"
    "  leave NAME           leaves a traced method\n"
    "  watch NAME VALUE     sets a watch value\n"
    "  A TEXT or VALUE of \"-\" is read from standard input (one trailing newline dropped).\n"
    "\n"
    "Options:\n"
    "  --session NAME       the session name shown by the console (default \"Root\")\n"
    "  --level LEVEL        Trace, Debug, Information, Warning, Error, Fatal or a number\n"
    "                       (default Debug); warning and error keep their own level\n"
    "  --name NAME          the name part of a string message's title\n"
    "  --app NAME           the application name shown (default \"ostrolog-send\")\n"
    "  --color 0xBBGGRR     the message's background colour\n"
    "  --window-class TEXT  the console window's class (default \"TZRKLogHelperWindow\")\n"
    "  --window-name TEXT   the console window's name (default \"ZRKLogHelper\")\n"
    "  --timeout SECONDS    how long to wait for the console's answer (default 10)\n"
    "  -h, --help           this text\n"
    "\n"
    "Exit status: 0 the console took the message; 1 no console was reached or it\n"
    "refused the message; 2 usage error.\n";

// kDelivered is also the exit status of --help.
enum ExitCode { kDelivered = 0, kNotDelivered = 1, kUsageError = 2 };

// Sends each message synchronously to the window found by class and name and
// remembers what happened to the last one.
class DirectTransport : public IZRKLogTransport {
 public:
  // The timeout bounds how long each SendPacket waits for the console's answer.
  DirectTransport(std::u16string windowClass, std::u16string windowName,
                  std::chrono::milliseconds timeout)
      : FClass(std::move(windowClass)), FName(std::move(windowName)), FTimeout(timeout) {}

  // FActive starts false. While it is false, SendMsg returns false without setting FProblem, and
  // main then reports "unknown reason".
  void SetActive(bool value) override { FActive = value; }
  bool GetActive() const override { return FActive; }
  // SetParameters ignores its input, so the window class and name stay as given to the
  // constructor.
  std::u16string GetParameters() const override {
    return u"WindowClass=" + FClass + u"\r\nWindowName=" + FName;
  }
  void SetParameters(std::u16string_view) override {}
  std::u16string GetName() const override { return u"ostrolog_send_direct"; }

  // The message is serialised into memory first, so a serialisation failure is reported before any
  // window is looked up. The window is looked up again for each message. SendPacket gives no value
  // when there is no answer within FTimeout, false on refusal and true on acceptance. Only on
  // acceptance is the message released; on failure the caller keeps it, and FProblem holds the
  // latest reason.
  bool SendMsg(std::unique_ptr<TZRKLogMessage>& message) override {
    if (!FActive) return false;
    ostro::MemoryStream packet;
    try {
      message->SaveToStream(packet);
    } catch (const std::exception& e) {
      FProblem = e.what();
      return false;
    }
    std::optional<ostro::platform::WindowHandle> window =
        ostro::platform::FindMessageWindow(FClass, FName);
    if (!window) {
      FProblem = "no console is running";
      return false;
    }
    std::optional<bool> answer =
        ostro::platform::SendPacket(*window, packet.Data(), packet.Length(), FTimeout);
    if (!answer) {
      FProblem = "the console did not answer";
      return false;
    }
    if (!*answer) {
      FProblem = "the console refused the message";
      return false;
    }
    message.reset();
    return true;
  }

  // Stays empty until a send fails with a recorded reason.
  const std::string& Problem() const { return FProblem; }

 private:
  std::u16string FClass;
  std::u16string FName;
  std::chrono::milliseconds FTimeout;
  bool FActive = false;
  std::string FProblem;
};

// A session that shows the application name the script chose.
class SendSession : public TZRKLogSession {
 public:
  // The owner passed to the base is null. The CreateMessage override stamps the chosen application
  // name on every message this session creates.
  SendSession(std::u16string name, TZRKLogTransportPtr transport, std::u16string appName)
      : TZRKLogSession(nullptr, std::move(name), std::move(transport)), FApp(std::move(appName)) {}

 protected:
  std::unique_ptr<TZRKLogMessage> CreateMessage() override {
    auto m = TZRKLogSession::CreateMessage();
    m->SetAppName(FApp);
    return m;
  }

 private:
  std::u16string FApp;
};

// Prints the problem and a hint to stderr and returns 2, so callers can `return Usage(...)`.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "ostrolog-send: %s\nTry 'ostrolog-send --help'.\n", problem.c_str());
  return kUsageError;
}

// Reads standard input to its end, then drops one "\n" and then one "\r": "abc\r\n" becomes "abc",
// and "abc\n\n" becomes "abc\n".
std::string ReadStdin() {
  std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// Predefined level names are matched first, ignoring case, so "warning" finds Warning. Otherwise a
// decimal number from 0 to 0xFFFFFFFF makes a new level named by the text; "7" gives level 7 named
// "7". That level lives in `own`, so the returned pointer is valid only as long as `own`. The
// leading '-' check matters because strtoull turns "-1" into a huge value instead of failing.
// "4294967296" and "7x" are rejected.
const TZRKLogLevel* ParseLevel(const std::string& text, std::unique_ptr<TZRKLogLevel>& own) {
  size_t count = 0;
  const TZRKLogLevel* const* levels = PredefinedLogLevels(&count);
  for (size_t i = 0; i < count; ++i) {
    std::string name = ostro::U8(levels[i]->Name());
    if (strcasecmp(name.c_str(), text.c_str()) == 0) return levels[i];
  }
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || errno != 0 || v > 0xFFFFFFFFull || text[0] == '-')
    return nullptr;
  own = std::make_unique<TZRKLogLevel>(static_cast<uint32_t>(v), ostro::U16(text));
  return own.get();
}

}  // namespace

int main(int argc, char** argv) {
  std::string session = "Root", name, app = "ostrolog-send";
  std::string windowClass = "TZRKLogHelperWindow", windowName = "ZRKLogHelper";
  std::optional<uint32_t> color;
  double timeoutSeconds = 10;
  // Keeps a numeric level alive for the whole of main, because level may point into it.
  std::unique_ptr<TZRKLogLevel> ownLevel;
  const TZRKLogLevel* level = &LogLevelDebug();
  std::vector<std::string> args;

  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Every "--" option other than --help takes the next argument as its value, even an unknown
    // one. So a lone trailing "--foo" reports "needs a value", not "unknown option".
    auto value = [&](const char* option) -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      (void)option;
      return std::string(argv[++i]);
    };
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return kDelivered;
    }
    // Everything after "--" is the command and its arguments, for text that itself begins with
    // "--".
    if (a == "--") {
      for (++i; i < argc; ++i) args.push_back(argv[i]);
      break;
    }
    // The size check keeps "-", the stdin marker, as an ordinary argument. Single-dash words other
    // than -h are arguments too.
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      std::optional<std::string> v = value(a.c_str());
      if (!v) return Usage("option " + a + " needs a value");
      if (a == "--session") {
        session = *v;
      } else if (a == "--name") {
        name = *v;
      } else if (a == "--app") {
        app = *v;
      } else if (a == "--window-class") {
        windowClass = *v;
      } else if (a == "--window-name") {
        windowName = *v;
      } else if (a == "--level") {
        level = ParseLevel(*v, ownLevel);
        if (!level) return Usage("unknown level '" + *v + "'");
      } else if (a == "--color") {
        char* end = nullptr;
        // Base 0 accepts 0x hex, leading-zero octal and decimal: "0x0000FF" gives 255.
        unsigned long c = std::strtoul(v->c_str(), &end, 0);
        if (v->empty() || *end != 0 || c > 0xFFFFFFFFul) return Usage("bad colour '" + *v + "'");
        color = static_cast<uint32_t>(c);
      } else if (a == "--timeout") {
        char* end = nullptr;
        timeoutSeconds = std::strtod(v->c_str(), &end);
        if (v->empty() || *end != 0 || !(timeoutSeconds > 0) || timeoutSeconds > 86400)
          return Usage("bad timeout '" + *v + "'");
      } else {
        return Usage("unknown option " + a);
      }
      continue;
    }
    args.push_back(a);
  }
  if (args.empty()) return Usage("no command given");

  const std::string command = args[0];
  // Reads stdin only when the argument is "-", and only when a command asks for that argument.
  auto arg = [&](size_t i) -> std::string { return args[i] == "-" ? ReadStdin() : args[i]; };
  // The allowed argument counts after each command. They are checked before anything is sent, so a
  // wrong count never reaches the console.
  struct Shape {
    const char* command;
    size_t minArgs, maxArgs;
  } shapes[] = {{"string", 1, 1}, {"warning", 1, 1}, {"error", 1, 1}, {"separator", 0, 0},
                {"clear", 0, 1},  {"enter", 1, 1},   {"leave", 1, 1}, {"watch", 2, 2}};
  const Shape* shape = nullptr;
  for (const Shape& s : shapes)
    if (command == s.command) shape = &s;
  if (!shape) return Usage("unknown command '" + command + "'");
  // args is known to be non-empty here, so the subtraction cannot wrap.
  size_t given = args.size() - 1;
  if (given < shape->minArgs || given > shape->maxArgs)
    return Usage("wrong number of arguments for '" + command + "'");

  // The transport is kept here as well as handed to the session, so its Problem can be read after
  // a failed send.
  auto transport = std::make_shared<DirectTransport>(
      ostro::U16(windowClass), ostro::U16(windowName),
      std::chrono::milliseconds(static_cast<int64_t>(timeoutSeconds * 1000)));
  SendSession s(ostro::U16(session), transport, ostro::U16(app));
  s.SetDefaultLogLevel(*level);
  if (color) s.SetBackgroundColor(*color);

  bool sent = false;
  try {
    if (command == "string") {
      sent = s.SendString(name, arg(1));
    } else if (command == "warning") {
      sent = s.SendWarning(arg(1));
    } else if (command == "error") {
      sent = s.SendError(arg(1));
    } else if (command == "separator") {
      sent = s.SendSeparator();
    } else if (command == "clear") {
      // clear's argument is read directly, not through arg, so "-" is reported as a wrong target
      // instead of reading stdin.
      std::string what = given ? args[1] : "log";
      if (what == "log") {
        sent = s.ClearLog();
      } else if (what == "watch") {
        sent = s.ClearWatch();
      } else if (what == "callstack") {
        sent = s.ClearCallStack();
      } else {
        return Usage("clear takes log, watch or callstack");
      }
    } else if (command == "enter") {
      sent = s.EnterMethod(arg(1));
    } else if (command == "leave") {
      sent = s.LeaveMethod(arg(1));
    } else if (command == "watch") {
      sent = s.WatchString(arg(1), arg(2));
    }
  } catch (const std::exception& e) {
    // An exception thrown while building or sending a message exits 1, like a refused message.
    std::fprintf(stderr, "ostrolog-send: %s\n", e.what());
    return kNotDelivered;
  }
  // Reports the transport's reason; it is empty, for example, when the transport was inactive.
  if (!sent) {
    std::fprintf(stderr, "ostrolog-send: message not delivered: %s\n",
                 transport->Problem().empty() ? "unknown reason" : transport->Problem().c_str());
    return kNotDelivered;
  }
  return kDelivered;
}
