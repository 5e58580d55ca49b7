/*
 * Converts text between code pages and UTF-16 and keeps the multibyte code page with its lead-byte
 * table. Both conversions build the whole result first and pass it to Deliver, which either copies
 * it or, for an output count of 0, answers the size needed. Results are not terminated unless the
 * input included its terminator.
 */
#include <atomic>
#include <cstring>
#include <string>

#include "kernel/CodePages.h"
#include "platform/errors.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/multibyte.h"

using namespace platform;

// Indexed by byte value plus one, so that index -1 of a character, as for EOF, has the unused
// first place.
unsigned char _mbctype[257] = {};

namespace {

std::atomic<int> currentCodePage{static_cast<int>(GetACP())};

UINT RealCodePage(UINT codePage) { return codePage == CP_ACP ? GetACP() : codePage; }

// A count of -1 takes the text with its terminator.
template <class Char>
size_t LengthOf(const Char* text, int count) {
  if (count >= 0) return static_cast<size_t>(count);
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n + 1;
}

// Copies a conversion's result out, or answers its size without a buffer.
template <class Char>
int Deliver(const std::basic_string<Char>& result, Char* out, int outCount) {
  if (outCount == 0) return static_cast<int>(result.size());
  if (out == nullptr || outCount < 0 || result.size() > static_cast<size_t>(outCount)) {
    // A missing buffer or negative count is a bad argument; a result that does not fit is a short
    // buffer. Nothing is copied in either case.
    SetLastError(out == nullptr || outCount < 0 ? ERROR_INVALID_PARAMETER : ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, result.data(), result.size() * sizeof(Char));
  return static_cast<int>(result.size());
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR bytes, int byteCount, LPWSTR wide, int wideCount) {
  if (bytes == nullptr || byteCount == 0 || byteCount < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::optional<std::u16string> result = BytesToUtf16(RealCodePage(codePage), std::string_view(bytes, LengthOf(bytes, byteCount)));
  if (!result) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Deliver(*result, wide, wideCount);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int wideCount, LPSTR bytes, int byteCount,
                        LPCSTR defaultChar, BOOL* usedDefault) {
  if (wide == nullptr || wideCount == 0 || wideCount < -1 || !IsConvertibleCodePage(RealCodePage(codePage))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t length = LengthOf(wide, wideCount);
  std::string result;
  if (usedDefault != nullptr) *usedDefault = FALSE;
  for (size_t k = 0; k < length; ++k) {
    char32_t c = wide[k];
    // A high and a low surrogate make one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. An unpaired one goes to the encoder alone.
    if (c >= 0xD800 && c < 0xDC00 && k + 1 < length && wide[k + 1] >= 0xDC00 && wide[k + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[++k] - 0xDC00);
    std::optional<std::string> encoded = CharacterToBytes(RealCodePage(codePage), c);
    if (encoded) {
      result += *encoded;
    } else {
      // The replacement is added once per character, so a surrogate pair gets one, not two.
      result += defaultChar != nullptr ? defaultChar : "?";
      if (usedDefault != nullptr) *usedDefault = TRUE;
    }
  }
  return Deliver(result, bytes, byteCount);
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar) {
  return IsLeadByteOf(RealCodePage(codePage), testChar) ? TRUE : FALSE;
}

int _getmbcp() { return currentCodePage.load(); }

// An unknown code page returns -1 before the table or the current page is touched.
int _setmbcp(int codePage) {
  CHARSETINFO info{};
  // A code page is known when a character set uses it.
  if (codePage <= 0 ||
      !TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(codePage)), &info, TCI_SRCCODEPAGE))
    return -1;
  for (int byte = 0; byte < 256; ++byte)
    _mbctype[byte + 1] = IsLeadByteOf(static_cast<UINT>(codePage), static_cast<BYTE>(byte)) ? _M1 : 0;
  currentCodePage.store(codePage);
  return 0;
}
