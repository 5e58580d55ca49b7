// Text in Windows code pages: conversion to and from UTF-16, and the C
// runtime's multibyte code page, one per process, with the table that marks
// its lead bytes. Only 932, 936, 949 and 950 have lead bytes.
#pragma once

#include "platform/types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// Bytes of a code page (CP_ACP is 1252) as UTF-16; a byte count of -1 takes the
// text up to and with its terminator. A sequence with no character becomes
// U+FFFD. Without an output buffer answers the units needed; 0 with
// ERROR_INSUFFICIENT_BUFFER when they do not fit, ERROR_INVALID_PARAMETER for
// a code page the layer cannot convert.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes, int byteCount, LPWSTR wide, int wideCount);
// The reverse; a character the code page lacks becomes the default character
// ("?" when none is given) and sets *usedDefault.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR bytes, int byteCount,
                        LPCSTR defaultChar, BOOL* usedDefault);

// Whether a byte leads a double-byte character in a code page (CP_ACP is 1252).
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar);

// _mbctype[byte + 1] has this bit when the byte leads a double-byte character.
constexpr unsigned char _M1 = 0x04;
extern unsigned char _mbctype[257];

// The current multibyte code page; 1252 (GetACP) until one is set.
int _getmbcp();
// Makes a code page current and rebuilds _mbctype: 0 on success, -1 for a code
// page the layer does not know (the current one stays).
int _setmbcp(int codePage);
