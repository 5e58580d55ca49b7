/*
 * Steps through UTF-8 text by whole characters, forward as far as the terminator and back as far
 * as the start.
 */
#include "platform/charset.h"

namespace {
// Continuation bytes have the top bits 10, so 0x80 to 0xBF match.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

LPSTR CharNextA(LPCSTR current) {
  if (current == nullptr) return nullptr;
  if (*current == '\0') return const_cast<LPSTR>(current);
  ++current;
  while (*current != '\0' && IsContinuation(*current)) ++current;
  return const_cast<LPSTR>(current);
}

LPSTR CharPrevA(LPCSTR start, LPCSTR current) {
  if (start == nullptr || current == nullptr) return nullptr;
  if (current <= start) return const_cast<LPSTR>(start);
  --current;
  while (current > start && IsContinuation(*current)) --current;
  return const_cast<LPSTR>(current);
}

// No byte counts as a double-byte lead, since text is stepped as UTF-8.
BOOL IsDBCSLeadByte(BYTE) { return FALSE; }
