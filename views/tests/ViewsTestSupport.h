// Stand-ins for the console's log-tree line and announcement pop-up, and a
// message builder, shared by the views, markers and rules tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "views/Announcer.h"
#include "views/LogTreeLine.h"

namespace views_test {

struct MessageSpec {
  std::u16string App = u"Demo";
  std::u16string Host = u"HOST1";
  std::u16string Session = u"Main";
  std::u16string User = u"alice";
  uint32_t Process = 1;
  uint32_t Thread = 2;
  std::u16string Title = u"hello";
  uint32_t Level = 500;
};

inline std::unique_ptr<TZRKLogMessage> MakeMessage(const MessageSpec& spec) {
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetAppName(spec.App);
  m->SetComputerName(spec.Host);
  m->SetSessionName(spec.Session);
  m->SetUserName(spec.User);
  m->SetProcessId(spec.Process);
  m->SetThreadId(spec.Thread);
  m->SetTitle(spec.Title);
  m->SetLogLevel(spec.Level);
  m->SetMessageType(mtDataMessage);
  return m;
}

// Records what markers do to it, in order.
class FakeLine : public IZRKLogTreeLine {
 public:
  explicit FakeLine(const TZRKLogMessage& message) : FMessage(message) {}
  const TZRKLogMessage& Message() const override { return FMessage; }
  void SetLineHidden(bool hidden) override {
    Hidden = hidden;
    Calls.push_back(hidden ? "hide" : "show");
  }
  void SetOwnBackground(uint32_t color) override {
    Background = color;
    Calls.push_back("color");
  }

  bool Hidden = false;
  int64_t Background = -1;
  std::vector<std::string> Calls;

 private:
  const TZRKLogMessage& FMessage;
};

class FakeAnnouncer : public IZRKAnnouncer {
 public:
  struct Entry {
    std::u16string Text;
    int Image;
  };
  int SubtypeImage(const ostro::Guid& subtype) const override {
    return subtype == ImagedSubtype ? 7 : -1;
  }
  void Announce(std::u16string_view text, int image) override {
    Entries.push_back({std::u16string(text), image});
    if (Log) Log->push_back("announce");
  }

  ostro::Guid ImagedSubtype;
  // When set, announcements are also noted here (a line's Calls), so that
  // their order against the line's changes shows.
  std::vector<std::string>* Log = nullptr;
  std::vector<Entry> Entries;
};

}  // namespace views_test
