// The file transport's send thread: the only one that touches the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logmsg/LogCustomSendThread.h"

class TZRKLogFileTransport;

class TZRKLogFileSendThread : public TZRKLogCustomSendThread {
 public:
  // Sets the file up (runs on the thread of the first message): creates it
  // anew, or keeps it when the transport appends and it exists, and writes the
  // layout's header at the start of a new or empty file. A file that cannot be
  // set up is not an error here: each message then fails on its own.
  TZRKLogFileSendThread(TZRKThreadBuffer& buffer, TZRKLogFileTransport& transport);
  ~TZRKLogFileSendThread() override;

  int32_t HeaderSize() const { return FHeaderSize; }

 protected:
  bool SendOne(std::unique_ptr<TZRKLogMessage> message) override;
  // Writes the footer at the end of the file and closes it.
  void Finish() override;

 private:
  void CloseFile();
  // Opens the file for writing and places the write position at its end, over
  // the layout's footer when the file ends in one.
  bool OpenAtEnd(const std::string& path, const std::vector<uint8_t>& footer);

  TZRKLogFileTransport& FTransport;
  int32_t FHeaderSize = 0;
  int FFile = -1;
  std::string FOpenPath;
};
