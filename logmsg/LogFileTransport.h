// The file transport: writes each message through its layout to a file.
//
// The file is set up when the first message comes (created anew, or kept when
// Appended is set and it exists), the layout's header written at its start.
// Each message then replaces the footer at the end of the file, and the footer
// is written again when the transport is freed. With KeepOpen the file stays
// open between messages, else it is opened and closed for each one. The send
// thread reads these settings for every message.
//
// Parameters: the layout transport's, then "FileName", "KeepOpen", "Appended"
// and "Backup" (flags: decimal integers, empty is 0; Backup is only kept), and
// "ExitTimeout" (milliseconds, see LogCustomTransport.h) when it is not the
// default.
//
// In a child made by fork() after the parent wrote to the file, the child's
// send thread goes on with the same file: it neither truncates it nor writes
// the header again. When the layout has no footer each message is written at
// the end of the file in one write, so parent and child do not overwrite each
// other's lines.
#pragma once

#include "logmsg/LogLayoutTransport.h"

class TZRKLogFileTransport : public TZRKLogLayoutTransport {
 public:
  // A binary layout, no file name, all flags off.
  TZRKLogFileTransport();
  ~TZRKLogFileTransport() override;

  static std::u16string ClassName() { return u"zrk_file_log"; }
  std::u16string GetName() const override { return ClassName(); }
  std::u16string GetParameters() const override;
  // Throws EZRKLogException "Parameters %s are incorrect" when a flag is not a
  // number (nothing is changed then), and the layout transport's errors.
  void SetParameters(std::u16string_view text) override;

  std::u16string FileName() const;
  void SetFileName(std::u16string name);
  bool KeepOpen() const;
  void SetKeepOpen(bool value);
  bool Appended() const;
  void SetAppended(bool value);
  bool Backup() const;
  void SetBackup(bool value);

 protected:
  std::unique_ptr<TZRKLogCustomSendThread> CreateSendThread(TZRKThreadBuffer& buffer) override;
  void UnlockSettingsAfterFork(bool inChild, bool hadSendThread) override;

 private:
  friend class TZRKLogFileSendThread;

  // Set in a forked child whose parent had set the file up already.
  bool FSetUpByParent = false;

  std::u16string FFileName;
  bool FKeepOpen = false;
  bool FAppended = false;
  bool FBackup = false;
};
