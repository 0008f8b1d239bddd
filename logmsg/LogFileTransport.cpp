/*
 * Implements the file transport's settings and how its send thread is made. GetParameters and
 * SetParameters turn the layout parameters, the file name and three flags into and out of
 * "Name=value" lines, and the accessors read and write the same fields. Both go through
 * FSettingsLock, because the send thread reads these settings for every message while other
 * threads may change them. CreateSendThread gives the send thread a reference to this transport,
 * so the destructor must stop that thread before the fields go.
 */
#include "logmsg/LogFileTransport.h"

#include "foundation/Utf.h"
#include "logmsg/LogBinaryLayout.h"
#include "logmsg/LogException.h"
#include "logmsg/LogFileSendThread.h"
#include "logmsg/internal/ParameterText.h"

using ostro::logmsg::FlagText;

TZRKLogFileTransport::TZRKLogFileTransport() {
  FLayout = std::make_unique<TZRKLogBinaryLayout>();
}

// The send thread reads this transport's fields, so it ends before they go.
TZRKLogFileTransport::~TZRKLogFileTransport() {
  StopSendThread();
}

std::u16string TZRKLogFileTransport::GetParameters() const {
  std::lock_guard lock(FSettingsLock);
  // Each line ends in "\r\n", layout parameters first; with KeepOpen set and the rest off the
  // middle reads "KeepOpen=…\r\nAppended=…\r\nBackup=…\r\n" as FlagText renders them.
  std::u16string text = LayoutParametersLocked() + u"FileName=" + FFileName + u"\r\nKeepOpen=" +
                        FlagText(FKeepOpen) + u"\r\nAppended=" + FlagText(FAppended) +
                        u"\r\nBackup=" + FlagText(FBackup) + u"\r\n";
  std::u16string exitTimeout = ExitTimeoutLine();
  // The exit timeout line is added only when ExitTimeoutLine gives text, so it is absent for the
  // default timeout.
  if (!exitTimeout.empty()) text += exitTimeout + u"\r\n";
  return text;
}

void TZRKLogFileTransport::SetParameters(std::u16string_view text) {
  ostro::logmsg::ParameterText params(text);
  bool keepOpen = false, appended = false, backup = false;
  std::chrono::milliseconds exitTimeout{};
  // Every flag and the timeout are read before anything is stored, so one that cannot be read
  // throws before any setting here is changed.
  if (!params.Flag(u"KeepOpen", keepOpen) || !params.Flag(u"Appended", appended) ||
      !params.Flag(u"Backup", backup) || !ReadExitTimeout(params, exitTimeout))
    throw EZRKLogException("Parameters " + ostro::U8(text) + " are incorrect");
  SetExitTimeout(exitTimeout);
  std::lock_guard lock(FSettingsLock);
  FFileName = params.Value(u"FileName");
  FKeepOpen = keepOpen;
  FAppended = appended;
  FBackup = backup;
  SetLayoutParametersLocked(text);
}

// Each use defines a getter that returns a copy of the field under FSettingsLock and a setter that
// moves the new value in under the same lock.
#define OSTRO_FILE_SETTING(Type, Name, Field)        \
  Type TZRKLogFileTransport::Name() const {          \
    std::lock_guard lock(FSettingsLock);             \
    return Field;                                    \
  }                                                  \
  void TZRKLogFileTransport::Set##Name(Type value) { \
    std::lock_guard lock(FSettingsLock);             \
    Field = std::move(value);                        \
  }
OSTRO_FILE_SETTING(std::u16string, FileName, FFileName)
OSTRO_FILE_SETTING(bool, KeepOpen, FKeepOpen)
OSTRO_FILE_SETTING(bool, Appended, FAppended)
OSTRO_FILE_SETTING(bool, Backup, FBackup)
#undef OSTRO_FILE_SETTING

std::unique_ptr<TZRKLogCustomSendThread> TZRKLogFileTransport::CreateSendThread(
    TZRKThreadBuffer& buffer) {
  return std::make_unique<TZRKLogFileSendThread>(buffer, *this);
}

void TZRKLogFileTransport::UnlockSettingsAfterFork(bool inChild, bool hadSendThread) {
  // Only a child whose parent had a send thread is marked: that parent had set the file up, so the
  // child's send thread must not create the file anew or write the header again.
  if (inChild && hadSendThread) FSetUpByParent = true;
  TZRKLogLayoutTransport::UnlockSettingsAfterFork(inChild, hadSendThread);
}
