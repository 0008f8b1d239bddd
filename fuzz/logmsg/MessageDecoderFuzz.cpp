// The message decoder: any bytes must give a message or "Message read error",
// never a crash. The in-place decoder is checked against the piece-by-piece
// stream reader, and a decoded message must survive its own round trip.
#include <cstdint>
#include <cstdlib>

#include "foundation/Stream.h"
#include "logmsg/LogMessage.h"

namespace {

// Not a MemoryStream or ViewStream: read piece by piece.
class PieceStream : public ostro::Stream {
 public:
  PieceStream(const uint8_t* data, size_t size) : FView(data, size) {}
  size_t Read(void* b, size_t n) override { return FView.Read(b, n); }
  size_t Write(const void*, size_t) override { return 0; }
  int64_t Seek(int64_t o, ostro::SeekOrigin w) override { return FView.Seek(o, w); }

 private:
  ostro::ViewStream FView;
};

bool Same(TZRKLogMessage& a, TZRKLogMessage& b) {
  return a.MessageType() == b.MessageType() &&
         a.MessageSubType().AsGUID() == b.MessageSubType().AsGUID() &&
         a.ProcessId() == b.ProcessId() && a.ThreadId() == b.ThreadId() &&
         a.LogLevel() == b.LogLevel() && a.SessionName() == b.SessionName() &&
         a.ComputerName() == b.ComputerName() && a.UserName() == b.UserName() &&
         a.AppName() == b.AppName() && a.Title() == b.Title() &&
         a.Storage().Bytes() == b.Storage().Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TZRKLogMessage::IdentityPool pool;
  TZRKLogMessage inPlace(TZRKLogMessage::BlankTag{});
  size_t used = inPlace.DecodeFrom(data, size, &pool);

  TZRKLogMessage pieces(TZRKLogMessage::BlankTag{});
  PieceStream stream(data, size);
  bool read = true;
  try {
    pieces.LoadFromStream(stream);
  } catch (const EZRKLogException&) {
    read = false;
  }
  if (read != (used != 0)) std::abort();
  if (!read) return 0;
  if (static_cast<size_t>(stream.Position()) != used || !Same(inPlace, pieces)) std::abort();

  ostro::MemoryStream again;
  inPlace.SaveToStream(again);
  TZRKLogMessage back(TZRKLogMessage::BlankTag{});
  if (back.DecodeFrom(again.Data(), again.Length(), &pool) != again.Length()) std::abort();
  if (!Same(inPlace, back)) std::abort();
  return 0;
}
