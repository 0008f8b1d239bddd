/*
 * Keeps a transport's layout behind FSettingsLock. The public getters and setters take the lock
 * and hand off to the ...Locked helpers, which subclasses can call while they already hold it.
 * SetLayoutParametersLocked looks up the layout by its name in the global layout manager and
 * passes it the full parameter text.
 */
#include "logmsg/LogLayoutTransport.h"

#include "foundation/Utf.h"
#include "logmsg/LogException.h"
#include "logmsg/LogLayoutManager.h"
#include "logmsg/internal/ParameterText.h"

TZRKLogLayoutTransport::~TZRKLogLayoutTransport() {
  // This runs before FLayout and FSettingsLock are destroyed, and the send thread takes that lock
  // while it writes a message.
  StopSendThread();
}

std::u16string TZRKLogLayoutTransport::GetParameters() const {
  std::lock_guard lock(FSettingsLock);
  return LayoutParametersLocked();
}

void TZRKLogLayoutTransport::SetParameters(std::u16string_view text) {
  std::lock_guard lock(FSettingsLock);
  SetLayoutParametersLocked(text);
}

std::u16string TZRKLogLayoutTransport::LayoutName() const {
  std::lock_guard lock(FSettingsLock);
  return FLayout ? FLayout->GetName() : std::u16string();
}

void TZRKLogLayoutTransport::SetLayout(std::unique_ptr<TZRKLogCustomLayout> layout) {
  std::lock_guard lock(FSettingsLock);
  FLayout = std::move(layout);
}

std::u16string TZRKLogLayoutTransport::LayoutParametersLocked() const {
  // With no layout the text is "Layout=\r\n\r\n". A layout named X with parameters P gives
  // "Layout=X\r\nP\r\n".
  std::u16string text = u"Layout=";
  if (FLayout) {
    text += FLayout->GetName();
    text += u"\r\n";
    text += FLayout->GetParameters();
  } else {
    text += u"\r\n";
  }
  text += u"\r\n";
  return text;
}

void TZRKLogLayoutTransport::SetLayoutParametersLocked(std::u16string_view text) {
  // Resetting first means that if the lookup or the layout's own parsing throws below, the
  // transport is left with no layout rather than the old one.
  FLayout.reset();
  ostro::logmsg::ParameterText params(text);
  std::u16string name = params.Value(u"Layout");
  std::unique_ptr<TZRKLogCustomLayout> layout = GlobalLayoutManager().CreateLayout(name);
  if (!layout) throw EZRKLogException("Layout " + ostro::U8(name) + " isn't registered");
  // The whole text, including its "Layout" line, is passed on.
  layout->SetParameters(text);
  FLayout = std::move(layout);
}
