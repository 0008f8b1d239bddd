// The small log every format's expected file (tests/data/sample.*) shows:
// a leave without its enter, a method call holding a coloured message, a
// message in "no colour", an exception report and a warning, a system colour,
// a title with a line break and one with a control character, separators and
// quotes in fields.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "export/ExportIcons.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"

namespace exporttest {

// An ini-style report with one section of each of the four kinds, each named by its kind, a
// backslash and a key, plus a General group with a sub-group; lines end in CR LF, with a blank
// line between sections.
inline constexpr const char kSampleReport[] =
    "[CallStack\\0]\r\n"
    "FileName=Order.pas\r\n"
    "Line Number=42\r\n"
    "Method=TOrder.Post\r\n"
    "\r\n"
    "[Processes\\1234]\r\n"
    "Module Name=shop.exe\r\n"
    "Thread Count=3\r\n"
    "Priority Class=Normal\r\n"
    "\r\n"
    "[Modules\\00400000]\r\n"
    "Module Name=shop.exe\r\n"
    "Module Path=C:\\Shop\\shop.exe\r\n"
    "\r\n"
    "[General\\Exception]\r\n"
    "Class=EAccessViolation\r\n"
    "Message=Access violation\r\n"
    "\r\n"
    "[General\\Exception\\Registers]\r\n"
    "EAX=00000000\r\n";

// Holds only the fields that vary between sample messages; colour 0 means no colour of its own,
// and empty data leaves the storage untouched.
struct MessageSpec {
  MessageSpec(std::u16string title, ostro::Guid subtype, uint32_t color = 0,
              uint32_t threadId = 0x10, std::string data = {})
      : title(std::move(title)),
        subtype(subtype),
        color(color),
        threadId(threadId),
        data(std::move(data)) {}
  std::u16string title;
  ostro::Guid subtype;
  uint32_t color;
  uint32_t threadId;
  std::string data;
};

// Every other field is fixed, so the expected files differ only where a spec does; report data
// goes into the message storage only when given.
inline std::unique_ptr<TZRKLogMessage> MakeMessage(const MessageSpec& s, double sent,
                                                   double received) {
  auto m = std::make_unique<TZRKLogMessage>(TZRKLogMessage::BlankTag{});
  m->SetTitle(s.title);
  m->SetComputerName(u"BUILD-07");
  m->SetUserName(u"ann");
  m->SetAppName(u"shop.exe");
  m->SetSessionName(u"Main");
  m->SetProcessId(0x1A2B);
  m->SetThreadId(s.threadId);
  m->SetMessageType(mtDataMessage);
  m->MessageSubType().SetAsGUID(s.subtype);
  m->SetBackgroundColor(s.color);
  m->SetDateTimeSent(sent);
  m->SetDateTimeReceived(received);
  if (!s.data.empty()) m->Storage().Write(s.data.data(), s.data.size());
  return m;
}

inline std::vector<std::unique_ptr<TZRKLogMessage>> SampleMessages() {
  // Order matters: a leave comes before any enter, and the exception row sits inside the method
  // call. Colour 0x000000FF is red as BBGGRR, 0x1FFFFFFF is no colour, and 0xFF000005 is a system
  // colour reference.
  const MessageSpec specs[] = {
      {u"LeaveMethod=early", SubtypeFlow},
      {u"EnterMethod=TOrder.Post", SubtypeFlow},
      {u"x=1 <b> & \"q\" ;,", SubtypeString, 0x000000FF},
      {u"\u041F\u0440\u0438\u0432\u0435\u0442=\u043C\u0438\u0440 \U0001F600", SubtypeWarning,
       0x1FFFFFFF, 0xABCD},
      {u"Exception=EAccessViolation", SubtypeException, 0, 0x10, kSampleReport},
      {u"LeaveMethod=TOrder.Post", SubtypeFlow},
      {u"y=2\r\nsecond line", SubtypeNumber, 0xFF000005},
  };
  std::vector<std::unique_ptr<TZRKLogMessage>> out;
  const double noon = 45000.5;  // 15 March 2023, 12:00:00
  int second = 0;
  for (const auto& s : specs) {
    // second / 86400 turns seconds into a fraction of a day, so the message at second 4 is sent at
    // noon plus 4 s and received at noon plus 5 s; messages are 2 s apart.
    out.push_back(MakeMessage(s, noon + second / 86400.0, noon + (second + 1) / 86400.0));
    second += 2;
  }
  // Another producer, sent and received at midnight.
  auto last = MakeMessage(MessageSpec(u"ctl=a\u0001b", SubtypeString, 0, 1), 45000.0, 45001.0);
  last->SetComputerName(u"HOST,2");
  last->SetUserName(u"the \"admin\"");
  last->SetAppName(u"tool.exe");
  // All eight hex digits are in use, so no padding is added.
  last->SetProcessId(0xFFFFFFFF);
  out.push_back(std::move(last));
  return out;
}

// Images 0, 1, 5 and 12 have pictures; String is image 5, Warning 3,
// Number 29, Exception 12, the rest none.
class SampleIcons final : public IZRKExportIconSource {
 public:
  int IndexForSubtype(const ostro::Guid& subtype) const override {
    if (subtype == SubtypeString) return 5;
    if (subtype == SubtypeWarning) return 3;
    if (subtype == SubtypeNumber) return 29;
    if (subtype == SubtypeException) return 12;
    return -1;
  }
  // Counts each call so tests can see how often an image is asked for; indices without a picture
  // give none.
  std::optional<std::vector<uint8_t>> Png(int index) const override {
    ++asked;
    if (index != 0 && index != 1 && index != 5 && index != 12) return std::nullopt;
    // Not a real image, only bytes that differ per index.
    std::string fake = "\x89PNG image " + std::to_string(index);
    return std::vector<uint8_t>(fake.begin(), fake.end());
  }
  mutable int asked = 0;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps CR LF bytes as written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::string DataFile(const std::string& name) {
  return ReadFile(std::filesystem::path(OSTRO_SOURCE_DIR) / "export/tests/data" / name);
}

}  // namespace exporttest
