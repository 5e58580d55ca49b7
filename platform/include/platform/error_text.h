// The system's texts for error numbers.
#pragma once

#include <cstdarg>

#include "platform/types.h"

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;

// Only FROM_SYSTEM is served, in English whatever the language: the text of
// each error number the layer sets, else "Unknown error N.". With
// ALLOCATE_BUFFER, buffer is an LPSTR* that receives a block freed with
// LocalFree; otherwise the text must fit in size characters with its
// terminator. Answers the length without the terminator, 0 on failure.
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments);
// Frees a block FormatMessageA allocated; the layer's handles are 32-bit, so
// the block is passed as the pointer the caller received. Null on success.
LPVOID LocalFree(LPVOID memory);
