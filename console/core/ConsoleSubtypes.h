// The console's own message subtypes, beside the predefined ones of the
// message library.
#pragma once

#include "logmsg/Subtypes.h"

// A comment the user has just typed: the first log tree that shows it places
// it at its selection and turns it into an ordinary SubtypeComment.
inline constexpr ostro::Guid SubtypeNewComment = zrk_subtype_detail::G(
    0x3CED54A2, 0x66D6, 0x4401, 0x90, 0x87, 0xFC, 0xE5, 0x92, 0xF3, 0xF1, 0x22);
// The navigator target "Text navigation": messages whose text contains the
// navigation box's text.
inline constexpr ostro::Guid SubtypeTextNavigation = zrk_subtype_detail::G(
    0x0299B238, 0x10DA, 0x484C, 0x88, 0x3C, 0xB7, 0x0D, 0x77, 0xAA, 0x46, 0x19);
