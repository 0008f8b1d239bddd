// Serves the requests that later starts pass to the running console through
// the single-instance channel (platform/SingleInstance.h), on the event loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace ostro::platform {
class SingleInstance;
}

class TKwOneInstance : public QObject {
  Q_OBJECT

 public:
  // instance: acquired as the first instance; not owned, must outlive this.
  // Without a channel (ListenFd() -1) nothing is ever raised.
  explicit TKwOneInstance(ostro::platform::SingleInstance& instance, QObject* parent = nullptr);
  ~TKwOneInstance() override;

 signals:
  // "OstrologConsole --restore" was started.
  void RestoreRequested();
  // "OstrologConsole --toggle-ignore" was started.
  void ToggleIgnoreRequested();

 private:
  ostro::platform::SingleInstance& FInstance;
  std::unique_ptr<QSocketNotifier> FNotifier;
};
