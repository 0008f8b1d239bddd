// Drives the collector's receiving window from the Qt event loop: a socket
// notifier on the window's descriptor hands the packets that are ready to
// the collector, in batches bounded by time, so that a flood of packets
// never keeps the user interface from painting or answering. What a batch
// leaves behind keeps the descriptor readable and is taken on the next pass.
#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>

class QSocketNotifier;
class TZRKWMCopyDataCollector;

class TZRKCollectorPump : public QObject {
  Q_OBJECT

 public:
  // collector is not owned and must outlive the pump.
  TZRKCollectorPump(TZRKWMCopyDataCollector& collector, QObject* parent = nullptr);
  ~TZRKCollectorPump() override;

  // Longest time one pass spends handing packets over (default 40 ms). Under
  // a flood every pass ends with the window repainting its new rows, which
  // costs about as much as a short pass itself, so a pass much shorter than
  // this halves intake; much longer and input waits visibly.
  void SetBudget(std::chrono::milliseconds budget) { FBudget = budget; }
  // Packets handed over so far.
  uint64_t Packets() const { return FPackets; }
  // Handles what is ready now, within the budget (the notifier calls it).
  void Pump();

 private:
  TZRKWMCopyDataCollector& FCollector;
  QSocketNotifier* FNotifier;
  std::chrono::milliseconds FBudget{40};
  uint64_t FPackets = 0;
};
