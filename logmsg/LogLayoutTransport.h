// A transport that writes through a layout.
//
// Parameters: "Layout" (the layout's type name) and the layout's own lines.
// GetParameters gives "Layout=" name, CR LF, the layout's lines, CR LF.
#pragma once

#include <memory>
#include <mutex>

#include "logmsg/LogCustomLayout.h"
#include "logmsg/LogCustomTransport.h"

class TZRKLogLayoutTransport : public TZRKLogCustomTransport {
 public:
  TZRKLogLayoutTransport() = default;
  ~TZRKLogLayoutTransport() override;

  std::u16string GetParameters() const override;
  // Frees the current layout and creates the one the "Layout" line names from
  // the global layout registry, passing it the whole text. Throws
  // EZRKLogException "Layout %s isn't registered" for an unknown name (the
  // transport then has no layout) and what the layout throws for its lines.
  void SetParameters(std::u16string_view text) override;

  // The current layout's type name; empty when there is none.
  std::u16string LayoutName() const;
  // Replaces the layout (null: none).
  void SetLayout(std::unique_ptr<TZRKLogCustomLayout> layout);

 protected:
  // Guards the layout and, in subclasses, every setting the send thread reads;
  // the send thread holds it while it writes one message.
  mutable std::mutex FSettingsLock;
  // Owned; may be null. Touch only under FSettingsLock.
  std::unique_ptr<TZRKLogCustomLayout> FLayout;

  void LockSettingsForFork() override { FSettingsLock.lock(); }
  void UnlockSettingsAfterFork(bool, bool) override { FSettingsLock.unlock(); }

  // The layout part of the parameter text; the caller holds FSettingsLock.
  std::u16string LayoutParametersLocked() const;
  void SetLayoutParametersLocked(std::u16string_view text);
};
