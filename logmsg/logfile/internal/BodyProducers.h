// The producer side of a log body pipe, run on the reader's worker thread:
// inflating a compressed body, or copying a plain one, into the pipe's
// buffers. Neither throws; every failure ends the pipe with its text.
#pragma once

#include "logmsg/logfile/internal/BodyInput.h"
#include "logmsg/logfile/internal/ChunkPipe.h"

namespace ostro::logfile {

// Inflates one zlib stream. Ends with the decompressor's text for broken data,
// kUnexpectedEndText when the input stops first, kDataAfterBodyText when input
// follows the stream's end.
void InflateBody(BodyInput& in, ChunkPipe& pipe) noexcept;
// Passes the input on as it is.
void CopyBody(BodyInput& in, ChunkPipe& pipe) noexcept;

}  // namespace ostro::logfile
