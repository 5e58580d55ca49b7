/*
 * Copies text into fixed arrays, taking null as empty; one function cuts a long text, the other
 * refuses it.
 */
#include "operations/params/RecordNames.h"

#include <cstring>

void CopyName64(char (&destination)[64], const char* text) {
  const size_t length = text ? strnlen(text, sizeof(destination) - 1) : 0;
  if (length > 0) memcpy(destination, text, length);
  destination[length] = '\0';
}

Status CopyBaseName(char (&destination)[260], const char* text) {
  // Scans all 260 bytes, so a result of 260 means no room for the terminator.
  const size_t length = text ? strnlen(text, sizeof(destination)) : 0;
  if (length >= sizeof(destination)) {
    return kStatusInvalidArgument;
  }
  if (length > 0) memcpy(destination, text, length);
  destination[length] = '\0';
  return kStatusOk;
}
