// A log file shown as it is read must end as the same bytes loaded at once:
// any bytes, read with the messages handed on in batches and accepted batch by
// batch, give the log a direct load gives (its messages when sound, those
// before the damage when damaged) and the same status and damage; a stream
// that is not a log throws the same text. Never a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "foundation/Stream.h"
#include "reception/LogCollector.h"

namespace {

std::vector<std::string> Encodings(const TZRKLogCollector::TZRKMessageList& list) {
  std::vector<std::string> out;
  for (const auto& m : list) {
    // The time of receipt is the one thing the two loads give differently.
    m->SetDateTimeReceived(0);
    std::string e;
    m->AppendEncoding(e);
    out.push_back(std::move(e));
  }
  return out;
}

struct Outcome {
  std::string thrown;
  TZRKLogCollector::TZRKLoadStatus status = TZRKLogCollector::lrLoaded;
  std::string error;
  int64_t index = 0;
  std::vector<std::string> log;
  bool operator==(const Outcome&) const = default;
};

Outcome Direct(const uint8_t* data, size_t size) {
  Outcome o;
  TZRKLogCollector c;
  c.SetLogged(true);
  try {
    ostro::ViewStream in(data, size);
    auto r = c.LoadFromStream(in);
    o.status = r.Status;
    o.error = r.Error;
    o.index = r.Index;
    o.log = Encodings(r.Status == TZRKLogCollector::lrDamaged ? r.Recovered : c.MessageList());
  } catch (const std::exception& e) {
    o.thrown = e.what();
  }
  if (c.IsLoading()) std::abort();
  return o;
}

struct Batches final : TZRKLogCollector::TZRKReadControl::Sink {
  std::deque<TZRKLogCollector::TZRKMessageList> batches;
  void Take(TZRKLogCollector::TZRKMessageList& batch) override {
    if (batch.empty()) std::abort();  // an empty batch is never handed on
    batches.emplace_back().swap(batch);
  }
};

Outcome Streamed(const uint8_t* data, size_t size) {
  Outcome o;
  TZRKLogCollector c;
  c.SetLogged(true);
  int64_t progress = 0;
  c.OnLoadingProgress = [&progress](TZRKLogCollector&, int32_t, int32_t index) {
    if (index != progress++) std::abort();  // one call per message, in order
  };
  try {
    Batches sink;
    TZRKLogCollector::TZRKReadControl control;
    control.Handoff = &sink;
    ostro::ViewStream in(data, size);
    TZRKLogCollector::TZRKLogRead read = TZRKLogCollector::ReadLogStream(in, {}, &control);
    if (!read.Messages.empty() || read.Cancelled) std::abort();
    TZRKLogCollector::TZRKStreamedLoad load(c);
    for (auto& batch : sink.batches)
      if (!load.Accept(batch, control.Count.load())) std::abort();
    if (load.Accepted() != control.Read.load()) std::abort();
    auto r = load.Finish(read);
    o.status = r.Status;
    o.error = r.Error;
    o.index = r.Index;
    o.log = Encodings(c.MessageList());
    if (r.Status == TZRKLogCollector::lrDamaged && !c.Modified()) std::abort();
  } catch (const std::exception& e) {
    o.thrown = e.what();
  }
  if (c.IsLoading()) std::abort();
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Outcome direct = Direct(data, size);
  const Outcome streamed = Streamed(data, size);
  if (!(direct == streamed)) std::abort();
  return 0;
}
