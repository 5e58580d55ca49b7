// RTF in and out of the control's document.
#pragma once

#include <string>
#include <string_view>

#include "controls/richedit/RichText.h"

namespace platform::richedit {

// Reads an RTF document into the text, keeping whatever it read before
// damage; formats it does not name come from the text's default format.
// Answers the characters read.
size_t ReadRtf(std::string_view rtf, RichText& text);

// The whole document: a font table with one entry per face and character
// set, every run opening with its whole state (\plain\fN\fsN, \b or \b0,
// \i or \i0, \ul or \ul0), no groups in the body, bytes above 127 as \'hh
// in the run's code page, and a character the code page lacks as \uN?.
std::string WriteRtf(const RichText& text);

// The code page of a character set: its Windows code page, 1252 for one
// that names none. 42 for SYMBOL_CHARSET, whose bytes are characters.
UINT CodePageOfCharset(BYTE charset, UINT fallback);

}  // namespace platform::richedit
