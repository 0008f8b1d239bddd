// A transport for tests: keeps every message it is offered, or refuses them.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "logmsg/LogMessage.h"
#include "logmsg/LogTransport.h"

// A test transport that keeps every message it accepts and can be set to refuse; text containing
// "Broken" makes SetParameters throw.
class CaptureTransport : public IZRKLogTransport {
 public:
  static std::u16string ClassName() { return u"test_capture"; }

  void SetActive(bool value) override { active = value; }
  bool GetActive() const override { return active; }
  std::u16string GetParameters() const override { return parameters; }
  // Any text containing "Broken" throws, and the stored parameters stay as they were. The manager
  // tests use this to make configuration fail.
  void SetParameters(std::u16string_view text) override {
    if (text.find(u"Broken") != std::u16string_view::npos)
      throw EZRKLogException("Parameters " + std::string(text.begin(), text.end()) +
                             " are incorrect");
    parameters = std::u16string(text);
  }
  std::u16string GetName() const override { return ClassName(); }
  // Moves the message out of the caller's pointer only when it accepts it, so a refused message
  // stays with the caller. The vector is appended under the mutex because several threads may send
  // at once.
  bool SendMsg(std::unique_ptr<TZRKLogMessage>& message) override {
    if (!active || refuse) return false;
    std::lock_guard lock(mutex);
    messages.push_back(std::move(message));
    return true;
  }

  const TZRKLogMessage& Last() const { return *messages.back(); }
  // Copies the raw bytes of the newest message's storage. There must be at least one captured
  // message.
  std::string LastData() const {
    const auto& s = messages.back()->Storage();
    return std::string(reinterpret_cast<const char*>(s.Data()), s.Length());
  }

  bool active = false;
  bool refuse = false;
  std::u16string parameters;
  std::mutex mutex;
  std::vector<std::unique_ptr<TZRKLogMessage>> messages;
};
