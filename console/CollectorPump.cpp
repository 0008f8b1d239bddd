#include "console/CollectorPump.h"

#include <QSocketNotifier>

#include "reception/WMCopyDataCollector.h"

TZRKCollectorPump::TZRKCollectorPump(TZRKWMCopyDataCollector& collector, QObject* parent)
    : QObject(parent),
      FCollector(collector),
      FNotifier(new QSocketNotifier(collector.Fd(), QSocketNotifier::Read, this)) {
  connect(FNotifier, &QSocketNotifier::activated, this, [this] { Pump(); });
}

TZRKCollectorPump::~TZRKCollectorPump() = default;

void TZRKCollectorPump::Pump() {
  // ProcessPending takes a bounded share per call and returns 0 when a call
  // handled no packet (nothing ready, or only new senders accepted).
  const auto start = std::chrono::steady_clock::now();
  FNotifier->setEnabled(false);
  for (int idle = 0; idle < 2;) {
    size_t handled = FCollector.ProcessPending();
    FPackets += handled;
    idle = handled ? 0 : idle + 1;
    if (std::chrono::steady_clock::now() - start >= FBudget) break;
  }
  FNotifier->setEnabled(true);
}
