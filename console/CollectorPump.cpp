#include "console/CollectorPump.h"

#include <poll.h>

#include <QSocketNotifier>
#include <algorithm>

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
  // handled no packet (nothing ready, or only new senders accepted). A
  // producer sends its next packet as soon as the last one was answered, so
  // a short wait for it here saves a whole pass of the event loop per
  // packet; the wait ends at the first quiet millisecond or with the budget.
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + FBudget;
  FNotifier->setEnabled(false);
  for (int idle = 0;;) {
    const size_t handled = FCollector.ProcessPending();
    FPackets += handled;
    const auto now = Clock::now();
    if (now >= end) break;
    // A call that handled packets took all that was ready, so the next
    // packet is waited for at once (a second call would only find nothing);
    // two calls in a row that handle none (new senders only) end the pass.
    idle = handled ? 0 : idle + 1;
    if (idle == 2) break;
    pollfd fd{FCollector.Fd(), POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    if (::poll(&fd, 1, static_cast<int>(std::min<long long>(1, left))) <= 0) break;
  }
  FNotifier->setEnabled(true);
}
