// UTF-8 <-> UTF-16 conversion.
//
// The strict pair follows the message encoding's rule: conversion stops at the
// first thing it cannot convert (an unpaired surrogate when encoding, an
// invalid or overlong byte sequence, an encoded surrogate or a value above
// U+10FFFF when decoding) and returns what was converted before it. Neither
// direction adds or expects a byte-order mark. The lossy decoder replaces each
// bad sequence with U+FFFD instead, for text shown to a user.
#pragma once

#include <string>
#include <string_view>

namespace ostro {

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view bytes);
std::u16string Utf8ToUtf16Lossy(std::string_view bytes);

// Appends instead of returning; the hot paths reuse their buffers.
void AppendUtf16AsUtf8(std::u16string_view text, std::string& out);
void AppendUtf8AsUtf16(std::string_view bytes, std::u16string& out);

// Convenience for literals and messages built from ASCII/UTF-8 text.
inline std::u16string U16(std::string_view utf8) { return Utf8ToUtf16Lossy(utf8); }
inline std::string U8(std::u16string_view utf16) { return Utf16ToUtf8(utf16); }

}  // namespace ostro
