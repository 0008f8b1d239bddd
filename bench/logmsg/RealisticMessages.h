// A realistic mix of log messages for the benchmarks: a few producers, each
// with its identity, sending mostly short data messages, watches and flow
// messages, some text payloads and now and then a bitmap-sized blob.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"

// An mt19937 seeded with seed drives every choice, so the same count and seed give the same kinds,
// numbers and sizes.
inline std::vector<std::unique_ptr<TZRKLogMessage>> RealisticMessages(size_t count,
                                                                      uint32_t seed = 1) {
  // All messages from one producer point at its one shared identity.
  struct Producer {
    std::shared_ptr<const TZRKLogMessage::Identity> identity;
    uint32_t pid;
  };
  std::vector<Producer> producers;
  const char16_t* apps[] = {u"OrderService.exe", u"Billing.exe", u"ReportRunner.exe"};
  const char16_t* sessions[] = {u"Main", u"Database"};
  uint32_t pid = 4100;
  // Three apps times two sessions gives six producers, with pids 4100 to 4105.
  for (auto app : apps)
    for (auto session : sessions) {
      auto id = std::make_shared<TZRKLogMessage::Identity>();
      id->SessionName = session;
      id->ComputerName = u"BUILD-SRV-07";
      id->UserName = u"jsmith";
      id->AppName = app;
      producers.push_back({id, pid++});
    }
  const char* methods[] = {"TOrderService.ProcessOrder", "TBilling.PostInvoice",
                           "TReportRunner.RenderPage", "TDbPool.Acquire"};
  std::mt19937 rng(seed);
  std::vector<std::unique_ptr<TZRKLogMessage>> out;
  out.reserve(count);
  double t = 46000.5;
  for (size_t i = 0; i < count; ++i) {
    auto m = std::make_unique<TZRKLogMessage>(TZRKLogMessage::BlankTag{});
    const Producer& p = producers[rng() % producers.size()];
    m->SetSharedIdentity(p.identity);
    m->SetProcessId(p.pid);
    // Thread ids fall from pid+1 to pid+4. For example, pid 4100 gives threads 4101 to 4104.
    m->SetThreadId(p.pid + 1 + rng() % 4);
    // When rng()%10 is 0, about one message in ten, the level is 1000. Every other message gets
    // 200.
    m->SetLogLevel(rng() % 10 ? 200 : 1000);
    // Time rises by a fixed step per message, and the sent and received times are equal.
    t += 0.00000002;
    m->SetDateTimeSent(t);
    m->SetDateTimeReceived(t);
    // kind runs from 0 to 99. Values 0–54 are string data (55%), 55–69 watches (15%), 70–87 flow
    // (18%), 88–97 SQL source (10%) and 98–99 graphics (2%).
    unsigned kind = rng() % 100;
    std::string title;
    if (kind < 55) {
      m->SetMessageType(mtDataMessage);
      m->MessageSubType().SetAsGUID(SubtypeString);
      title = "Order " + std::to_string(100000 + rng() % 900000) + " accepted for customer " +
              std::to_string(rng() % 5000) + " in " + std::to_string(rng() % 300) + " ms";
    } else if (kind < 70) {
      m->SetMessageType(mtWatchMessage);
      m->MessageSubType().SetAsGUID(SubtypeNumber);
      title = "QueueDepth=" + std::to_string(rng() % 1000);
    } else if (kind < 88) {
      m->SetMessageType(mtFlowMessage);
      m->MessageSubType().SetAsGUID(SubtypeFlow);
      // Odd kinds give Enter and even kinds give Leave.
      title = std::string(kind % 2 ? "Enter: " : "Leave: ") + methods[rng() % 4];
    } else if (kind < 98) {
      m->SetMessageType(mtDataMessage);
      m->MessageSubType().SetAsGUID(SubtypeSourceCode);
      title = "SQL=SELECT ...";
      std::string sql = "SELECT o.id, o.customer, o.total FROM orders o WHERE o.state = " +
                        std::to_string(rng() % 9) + " AND o.created > :since ORDER BY o.id";
      // The payload holds one to three copies of the SQL text.
      size_t repeat = 1 + rng() % 3;
      for (size_t k = 0; k < repeat; ++k) m->Storage().Write(sql.data(), sql.size());
    } else {
      m->SetMessageType(mtDataMessage);
      m->MessageSubType().SetAsGUID(SubtypeGraphic);
      title = "Screenshot=" + std::to_string(i);
      // The blob is 2048 to 8191 bytes long. Its contents come from the index alone, not from rng.
      std::vector<uint8_t> blob(2048 + rng() % 6144);
      for (size_t k = 0; k < blob.size(); ++k) blob[k] = static_cast<uint8_t>((k * 7) ^ (k >> 5));
      m->Storage().Write(blob.data(), blob.size());
    }
    // The title is built as an 8-bit string and converted to UTF-16 here.
    m->SetTitle(ostro::U16(title));
    out.push_back(std::move(m));
  }
  return out;
}
