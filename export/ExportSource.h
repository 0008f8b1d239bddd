// The messages an export writes, one at a time in stored order, so that an
// export never needs more than the message at hand: the console hands over its
// stored log, the command-line exporter the messages of a log file as it reads
// them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "logmsg/LogMessage.h"

class IZRKExportSource {
 public:
  virtual ~IZRKExportSource() = default;
  // The next message, or none after the last. The message stays valid until
  // the next call. Failures (a damaged file) are exceptions; they end the
  // export.
  virtual const TZRKLogMessage* Next() = 0;
  // How many messages there are in all, for progress; -1 when not known.
  virtual int64_t Count() const { return -1; }
};

// The messages of a list the caller keeps, such as the collector's
// MessageList. The list must not change while the export runs.
class TZRKMessageListSource final : public IZRKExportSource {
 public:
  explicit TZRKMessageListSource(std::span<const std::unique_ptr<TZRKLogMessage>> messages)
      : FMessages(messages) {}
  const TZRKLogMessage* Next() override {
    return FNext < FMessages.size() ? FMessages[FNext++].get() : nullptr;
  }
  int64_t Count() const override { return static_cast<int64_t>(FMessages.size()); }

 private:
  std::span<const std::unique_ptr<TZRKLogMessage>> FMessages;
  size_t FNext = 0;
};
