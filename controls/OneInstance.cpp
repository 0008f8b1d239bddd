/*
 * Watches the single-instance channel's listening descriptor with a read notifier. Each time it
 * fires, all pending requests are taken and each one raises one signal: Restore as
 * RestoreRequested, any other as ToggleIgnoreRequested.
 */
#include "controls/OneInstance.h"

#include "platform/SingleInstance.h"

TKwOneInstance::TKwOneInstance(ostro::platform::SingleInstance& instance, QObject* parent)
    : QObject(parent), FInstance(instance) {
  if (FInstance.ListenFd() < 0) return;
  FNotifier = std::make_unique<QSocketNotifier>(FInstance.ListenFd(), QSocketNotifier::Read);
  connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] {
    for (ostro::platform::InstanceRequest r : FInstance.TakeRequests()) {
      if (r == ostro::platform::InstanceRequest::Restore)
        emit RestoreRequested();
      else
        emit ToggleIgnoreRequested();
    }
  });
}

TKwOneInstance::~TKwOneInstance() = default;
