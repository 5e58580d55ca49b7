// Stepping through the layer's 8-bit strings, which are UTF-8: one step is
// one UTF-8 sequence. No byte of a sequence is ever '/' or '\', so no byte
// is a lead byte in the double-byte sense.
#pragma once

#include "platform/types.h"

// The next character; the terminator itself when at the end.
LPSTR CharNextA(LPCSTR current);
// The character before current, never before start.
LPSTR CharPrevA(LPCSTR start, LPCSTR current);
// Always FALSE.
BOOL IsDBCSLeadByte(BYTE testChar);
