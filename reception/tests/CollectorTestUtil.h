// Helpers the collector tests share: sample messages, a recorder of events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Stream.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "reception/LogCollector.h"

// The app name, session name and process id are fixed, so the tests tell messages apart only by
// title, type and subtype; the caller owns the result until ProcessMessage takes it.
inline std::unique_ptr<TZRKLogMessage> MakeMessage(const std::string& title,
                                                   TZRKLogMessageType type = mtDataMessage,
                                                   const ostro::Guid& subtype = SubtypeString) {
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetTitle(ostro::U16(title));
  m->SetMessageType(type);
  m->MessageSubType().SetAsGUID(subtype);
  m->SetAppName(u"app.exe");
  m->SetSessionName(u"Main");
  m->SetProcessId(42);
  return m;
}

// These are the bytes SaveToStream writes for one message, which is the form ProcessPacket decodes
// in the tests.
inline std::vector<uint8_t> Encoded(const TZRKLogMessage& m) {
  ostro::MemoryStream s;
  m.SaveToStream(s);
  return s.Bytes();
}

// Records every event of a collector as one line each.
struct EventLog {
  std::vector<std::string> lines;

  // Replaces any handlers set before; the lambdas capture this, so the EventLog must outlive every
  // event the collector raises afterwards.
  void Attach(TZRKLogCollector& c) {
    auto tag = [this](const char* name) {
      return [this, name](TZRKLogCollector&, TZRKLogMessage& m) {
        lines.push_back(std::string(name) + ":" + ostro::U8(m.Title()));
      };
    };
    c.OnNewMessage = tag("new");
    c.OnControlMessageReceive = tag("control");
    c.OnDataMessageReceive = tag("data");
    c.OnFlowMessageReceive = tag("flow");
    c.OnWatchMessageReceive = tag("watch");
    c.OnLoadingProgress = [this](TZRKLogCollector&, int32_t count, int32_t current) {
      lines.push_back("progress:" + std::to_string(count) + "," + std::to_string(current));
    };
    c.OnLoaded = [this](TZRKLogCollector&) { lines.push_back("loaded"); };
  }
};

// Titles come back in list order, converted to UTF-8, so whole logs compare as string vectors.
inline std::vector<std::string> Titles(const TZRKLogCollector& c) {
  std::vector<std::string> out;
  for (const auto& m : c.MessageList()) out.push_back(ostro::U8(m->Title()));
  return out;
}

// A log stream of `count` messages titled "m0", "m1", ... (every seventh a
// watch), as a collector saves it.
inline std::vector<uint8_t> SavedNumberedLog(int count) {
  TZRKLogCollector c;
  // Without Logged the collector raises events but keeps nothing, and the saved log would be
  // empty.
  c.SetLogged(true);
  for (int i = 0; i < count; ++i) {
    auto m = MakeMessage("m" + std::to_string(i), i % 7 == 0 ? mtWatchMessage : mtDataMessage);
    c.ProcessMessage(m);
  }
  ostro::MemoryStream s;
  c.SaveToStream(s);
  return s.Bytes();
}
